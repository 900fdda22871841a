// What the POSIX and the Windows console devices share beyond the keyboard
// input: the printer echo they switch, whose failure ends the program at the
// running step, and the screen they last showed, drawn again when the
// window changes until the ending begins.
#pragma once

#include "console/endings.h"
#include "terminal/keys/keyboard_device.h"
#include "terminal/output/printer_echo.h"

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

private:
    PrinterEcho& printer_;
    const ErrorSite& step_site_;
    const TextScreen* screen_ = nullptr;
    bool cursor_visible_ = false;
    bool ending_ = false;
};

}  // namespace dipcalc
