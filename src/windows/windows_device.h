// What the console-input device and the redirected-input device share: the
// keyboard input every host's device holds, the console's control events
// (Ctrl+Break, a Ctrl+C from outside), the printer echo and the display the
// screen goes to. Two devices: keys from the console's key events, or the
// bytes of a redirected standard input.
#pragma once

#include "console/console_device.h"
#include "console/endings.h"
#include "terminal/ending.h"
#include "terminal/keys/keyboard_input.h"
#include "terminal/output/display.h"
#include "terminal/output/printer_echo.h"
#include "windows/console_api.h"
#include "windows/control_events.h"

namespace dipcalc {

struct WindowsDeviceParts {
    ConsoleApi& api;
    HANDLE input;
    Display& display;
    ControlEvents& control;
    PrinterEcho& printer;
    const ErrorSite& step_site;  // where a device failure is reported
};

class WindowsDevice : public ConsoleDevice, public EndingDevice {
public:
    explicit WindowsDevice(const WindowsDeviceParts& parts)
        : api_(parts.api),
          input_(parts.input),
          display_(parts.display),
          control_(parts.control),
          printer_(parts.printer),
          step_site_(parts.step_site),
          keys_([this] { beep(); }) {}

    std::optional<Request> take_request() override { return keys_.take_request(); }
    const KeyEvent* peek_key() override { return keys_.peek_key(); }
    std::optional<KeyEvent> take_key() override { return keys_.take_key(); }
    void set_printer_echo(bool on) override;
    void beep() override { display_.beep(); }

    void begin_ending() override { ending_ = true; }
    void discard_typed_ahead() override {
        collect_input();  // keys still on their way count as typed ahead too
        keys_.discard_typed_ahead();
    }
    // At the very end: input read ahead and not used goes back.
    virtual void give_back_unread_input() {}

protected:
    // A printer echo that failed ends the program here, at a step boundary or a wait.
    void check_printer();
    // Ctrl+Break from the control event is the key (a second one of one
    // press is dropped); an outside Ctrl+C is a break request.
    void take_control_events();
    // A VK_CANCEL key event that the control event brought already is dropped.
    bool fresh_break_key() { return presses_.key(api_.now_ms()); }
    void remember(const TextScreen& screen, bool cursor_visible) {
        screen_ = &screen;
        cursor_visible_ = cursor_visible;
    }
    void redraw();

    ConsoleApi& api_;
    HANDLE input_;
    Display& display_;
    ControlEvents& control_;
    PrinterEcho& printer_;
    const ErrorSite& step_site_;
    KeyboardInput keys_;
    bool ending_ = false;

private:
    BreakPresses presses_;
    const TextScreen* screen_ = nullptr;
    bool cursor_visible_ = false;
};

}  // namespace dipcalc
