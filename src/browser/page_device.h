// The console device in the page. The page queues what xterm.js sends (its
// onData bytes) and the PC keys it reads from key events (Pause, Ctrl+Break,
// Ctrl+PrtSc, written as kitty key reports); here the bytes go through the
// key decoder and every key past the keyboard watcher, as on a terminal.
// Unlike a terminal's byte stream, the input keeps its pieces (one key, one
// paste): a lone Esc at the end of its piece is the Esc key at once, and Esc
// then a digit stays two keys however fast they come. A wait gives the
// browser its event loop back until input arrives.
#pragma once

#include <deque>
#include <vector>

#include "console/console_device.h"
#include "browser/page_display.h"
#include "browser/print_job.h"
#include "terminal/ending.h"
#include "terminal/keys/key_decoder.h"
#include "terminal/keys/keyboard_watcher.h"

namespace dipcalc {

class PageDevice final : public ConsoleDevice, public EndingDevice {
public:
    PageDevice(PageDisplay& display, PrintJob& printer) : display_(display), printer_(printer) {}

    void collect_input() override;
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override;
    std::optional<Request> take_request() override;
    const KeyEvent* peek_key() override { return keys_.empty() ? nullptr : &keys_.front(); }
    std::optional<KeyEvent> take_key() override;
    void discard_typed_ahead() override;
    bool groups_typed_ahead() const override { return true; }
    void set_pause_mode(bool on) override { watcher_.set_pause_mode(on); }
    void set_printer_echo(bool on) override;
    void beep() override { display_.beep(); }

    // The key wait of an ending: one key press (a bare modifier or lock key
    // does not count), not shown.
    void wait_for_key_press() override;
    // The page's screen is never drawn after the ending's own output.
    void begin_ending() override {}

private:
    // Waits at most timeout_ms (-1: until input arrives; 0: not at all),
    // then decodes what came. True when bytes were taken.
    bool pump(int timeout_ms);
    void take(const DecodedInput& item);

    PageDisplay& display_;
    PrintJob& printer_;
    KeyDecoder decoder_;
    KeyboardWatcher watcher_;
    std::vector<DecodedInput> decoded_;
    std::deque<KeyEvent> keys_;
    std::deque<Request> requests_;
    int unmappable_ = 0;  // characters without a glyph: beeped at, but key presses all the same
};

}  // namespace dipcalc
