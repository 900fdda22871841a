// What the POSIX and the Windows console devices share beyond the keyboard
// input: the printer echo they switch, whose failure ends the program at the
// running step, the screen they last showed, drawn again when the window
// changes until the ending begins, and the wait of a redirected input.
#pragma once

#include <cstdint>

#include "console/endings.h"
#include "terminal/keys/keyboard_device.h"
#include "terminal/output/printer_echo.h"
#include "terminal/output/shown_screen.h"

namespace dipcalc {

class TextScreen;

class HostDevice : public KeyboardDevice {
public:
    // A device failure is reported at `step_site`, the site of the step being
    // run, which the device only reads.
    HostDevice(Display& display, PrinterEcho& printer, const ErrorSite& step_site)
        : KeyboardDevice(display), printer_(printer), step_site_(step_site) {}

    void set_printer_echo(bool on) override;
    void begin_ending() override { ending_ = true; }

protected:
    // A printer echo that failed ends the program here, at a step boundary or a wait.
    void check_printer();
    void remember(const TextScreen& screen, bool cursor_visible) {
        screen_ = &screen;
        cursor_visible_ = cursor_visible;
    }
    // The remembered screen, at the display's size as it is now.
    void redraw();
    // Set at the ending: the ending's plain output stands after the screen.
    bool ending() const { return ending_; }
    const TextScreen* remembered_screen() const { return screen_; }
    ErrorSite site() const { return step_site_; }

    // The wait of a standard input that is not the keyboard, handed over a
    // key at a time: the screen shown only when it changed, then
    // `read_on(mark)` until a key or request arrives after `mark`; once
    // `input_ended`, the wait ends with KeyEvent::end_of_input.
    template <class ReadOn>
    void wait_for_redirected_key(const TextScreen& screen, bool cursor_visible, const bool& input_ended,
                                 ReadOn read_on) {
        remember(screen, cursor_visible);
        if (shown_.is_new(screen, cursor_visible)) display_.show(screen, cursor_visible);
        // Only new input ends the wait: keys queued before do not.
        const std::uint64_t mark = input_.arrivals();
        while (!input_.arrived_since(mark)) {
            if (input_ended) {
                input_.press(KeyEvent::end_of_input());
                return;
            }
            read_on(mark);
        }
    }

private:
    PrinterEcho& printer_;
    const ErrorSite& step_site_;
    const TextScreen* screen_ = nullptr;
    bool cursor_visible_ = false;
    bool ending_ = false;
    ShownScreen shown_;  // what the last wait of a redirected input showed
};

}  // namespace dipcalc
