// The console device in the page. The page queues what xterm.js sends (its
// onData bytes) and the PC keys it reads from key events (Pause, Ctrl+Break,
// Ctrl+PrtSc, written as kitty key reports); here the bytes go through the
// key decoder into the keyboard input, as on a terminal: the same watcher,
// the same bounded queue, a paste handed over whole or refused whole.
// Unlike a terminal's byte stream, the input keeps its pieces (one key, one
// paste): a lone Esc at the end of its piece is the Esc key at once, and Esc
// then a digit stays two keys however fast they come. A wait gives the
// browser its event loop back until input arrives.
#pragma once

#include <optional>
#include <string>

#include "browser/page_display.h"
#include "browser/print_job.h"
#include "terminal/keys/byte_keyboard.h"
#include "terminal/keys/keyboard_device.h"

namespace dipcalc {

class PageDevice final : public KeyboardDevice {
public:
    PageDevice(PageDisplay& display, PrintJob& printer) : KeyboardDevice(display), printer_(printer) {}

    void collect_input() override;
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override;
    bool groups_typed_ahead() const override { return true; }
    void set_printer_echo(bool on) override;

    // The key wait of an ending: one key press (a bare modifier or lock key
    // does not count), not shown; says what ended it.
    KeyboardInput::KeyWaitEnd wait_for_key_press() override;
    // The page's screen is never drawn after the ending's own output.
    void begin_ending() override {}

    // With the page's switch on: the dipole screen's row (the page's worker
    // then fills the panel under the screen by itself). Keys typed
    // meanwhile are kept; a break ends it.
    std::optional<std::string> full_wave_check(const TextScreen& screen, const DesignedDipole& dipole) override;

private:
    // Waits at most timeout_ms (-1: until input arrives; 0: not at all),
    // then decodes what came. True when bytes were taken.
    bool pump(int timeout_ms);

    PrintJob& printer_;
    ByteKeyboard bytes_{input_};
};

}  // namespace dipcalc
