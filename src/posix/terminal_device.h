// The console device when standard input is a terminal in raw mode. Bytes go
// through the key decoder into the keyboard input, whose watcher sees every
// key also while the program draws (collect_input reads without blocking).
// Keys typed while others wait form one group for the line editor; a paste
// arrives whole or is refused whole. Waiting blocks in poll on the terminal
// and the signal pipe, with a timeout only while a lone Esc or a paste
// without its end marker is pending.
#pragma once

#include "posix/signalled_device.h"
#include "terminal/keys/byte_keyboard.h"
#include "terminal/keys/kitty_keys.h"
#include "terminal/output/output_channel.h"

namespace dipcalc {

class TerminalDevice final : public SignalledDevice {
public:
    TerminalDevice(const DeviceParts& parts, int input_fd) : SignalledDevice(parts), input_fd_(input_fd) {}

    // Bracketed paste on, and the kitty keyboard protocol when the terminal
    // answers its query (the replies are read here, within a bounded wait,
    // so none is left over). A display with few colours gets the terminal's
    // answers about its palette.
    void negotiate_keyboard(OutputChannel& out) override;

    bool kitty_keyboard() const { return kitty_; }
    // The character set the terminal's bytes are in (the locale's); UTF-8 unless told.
    void read_characters_in(const CharacterSet& set) { bytes_.decoder().read_characters_in(set); }
    // The first bytes read were typed in the terminal's line mode (see KeyDecoder).
    void read_as_line_mode(std::size_t bytes) { bytes_.decoder().read_as_line_mode(bytes); }

private:
    // Waits at most timeout_ms (-1: until something happens) for the terminal
    // or a signal, reads and decodes what came, acts on the signals. True
    // when bytes were read.
    bool pump(int timeout_ms) override;
    [[noreturn]] void terminal_gone();

    int input_fd_;
    ByteKeyboard bytes_{input_};
    bool kitty_ = false;
};

}  // namespace dipcalc
