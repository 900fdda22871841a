// The console device when standard input is a terminal in raw mode. Bytes go
// through the key decoder, every key past the keyboard watcher (break, pause
// and printer-echo requests, also while the program draws: collect_input
// reads without blocking), and what is passed on joins the typed-ahead queue,
// where keys typed while others wait form one group for the line editor; a
// paste arrives whole. Waiting blocks in poll on the terminal and the signal
// pipe, with a timeout only while a lone Esc is pending.
//
// The queue has a bound, like a PC's keyboard buffer: a key that does not
// fit is dropped, with one beep for each run of dropped keys. A paste is
// handed over whole or not at all: one that does not fit, or one with a line
// longer than an entry can hold, is refused with one beep as soon as it is,
// and the rest of it is dropped as it arrives, never held.
#pragma once

#include <vector>

#include "posix/device.h"
#include "terminal/keys/key_decoder.h"
#include "terminal/keys/kitty_keys.h"
#include "terminal/keys/keyboard_watcher.h"
#include "terminal/output/output_channel.h"

namespace dipcalc {

class TerminalDevice final : public Device {
public:
    TerminalDevice(const DeviceParts& parts, int input_fd) : Device(parts), input_fd_(input_fd) {}

    // Bracketed paste on, and the kitty keyboard protocol when the terminal
    // answers its query (the replies are read here, within a bounded wait,
    // so none is left over).
    void negotiate_keyboard(OutputChannel& out) override;

    void collect_input() override;
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override;
    bool groups_typed_ahead() const override { return true; }
    void set_pause_mode(bool on) override { watcher_.set_pause_mode(on); }
    void wait_for_key_press() override;

    bool kitty_keyboard() const { return kitty_; }
    // The character set the terminal's bytes are in (the locale's); UTF-8 unless told.
    void read_characters_in(const CharacterSet& set) { decoder_.read_characters_in(set); }

private:
    // Waits at most timeout_ms (-1: until something happens) for the terminal
    // or a signal, reads and decodes what came. True when bytes were read.
    bool pump(int timeout_ms);
    void take(const DecodedInput& item);
    void queue_key(const KeyEvent& key);
    void queue_pasted_key(const KeyEvent& key);
    void refuse_paste();
    void end_paste();
    [[noreturn]] void terminal_gone();

    int input_fd_;
    KeyDecoder decoder_;
    KeyboardWatcher watcher_;
    std::vector<DecodedInput> decoded_;
    bool flags_reply_ = false;
    bool attributes_reply_ = false;
    bool kitty_ = false;
    int unmappable_ = 0;  // characters without a glyph: beeped at, but key presses all the same
    bool dropping_keys_ = false;   // the queue was full for the last key: its beep has sounded
    bool pasting_ = false;
    bool paste_refused_ = false;
    std::deque<KeyEvent> paste_;  // the keys of a paste, queued at its end
    std::size_t paste_line_ = 0;  // bytes of the paste's last line so far
};

}  // namespace dipcalc
