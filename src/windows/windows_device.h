// What the console-input device and the redirected-input device share: the
// keyboard input every host's device holds, the console's control events
// (Ctrl+Break, a Ctrl+C from outside), the printer echo and the display the
// screen goes to. Two devices: keys from the console's key events, or the
// bytes of a redirected standard input.
#pragma once

#include <functional>
#include <string>

#include "console/endings.h"
#include "terminal/host_device.h"
#include "terminal/output/display.h"
#include "terminal/output/printer_echo.h"
#include "windows/console_api.h"
#include "windows/control_events.h"
#include "windows/nec_child_process.h"

namespace dipcalc {

struct WindowsDeviceParts {
    ConsoleApi& api;
    HANDLE input;
    Display& display;
    ControlEvents& control;
    PrinterEcho& printer;
    const ErrorSite& step_site;  // where a device failure is reported
};

class WindowsDevice : public HostDevice {
public:
    explicit WindowsDevice(const WindowsDeviceParts& parts)
        : HostDevice(parts.display, parts.printer, parts.step_site),
          api_(parts.api),
          input_handle_(parts.input),
          control_(parts.control) {}

    // At the very end: input read ahead and not used goes back.
    virtual void give_back_unread_input() {}

    // The dipole screen's full-wave check (--check), through nec2c.exe at `engine`.
    void check_with(std::wstring engine);
    // Waits for nec2c's child with the input, taken meanwhile; `keep_going`,
    // asked at every wake, breaks the run off by saying false.
    ChildWatch::End wait_for_child(HANDLE process, DWORD timeout_ms, const std::function<bool()>& keep_going);

protected:
    // Ctrl+Break from the control event is the key (a second one of one
    // press is dropped); an outside Ctrl+C is a break request; the window
    // closed ends the program as a hang-up.
    void take_control_events();
    // A VK_CANCEL key event that the control event brought already is dropped.
    bool fresh_break_key() { return presses_.key(api_.now_ms()); }

    // Waits for the child, and for input meanwhile, which it takes
    // (WAIT_OBJECT_0: the child ended). Here: control events only.
    virtual DWORD wait_beside_child(HANDLE process, DWORD timeout_ms);

    ConsoleApi& api_;
    HANDLE input_handle_;
    ControlEvents& control_;

private:
    BreakPresses presses_;
};

}  // namespace dipcalc
