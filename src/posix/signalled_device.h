// What the terminal device and the redirected-input device share: the
// signals that reach the program while it waits or draws (break, resize,
// job control, the printer's end, termination), the keyboard input their
// keys and requests go to, and the display the screen goes to.
#pragma once

#include <optional>

#include "console/console_device.h"
#include "console/endings.h"
#include "terminal/ending.h"
#include "terminal/output/displays.h"
#include "posix/signals.h"
#include "posix/system_calls.h"
#include "posix/terminal_session.h"
#include "terminal/keys/keyboard_input.h"

namespace dipcalc {

class OutputChannel;
class PrinterEcho;

// What a device is built from: the calls it makes, where the screen goes,
// the signals and the terminal it answers, the printer it switches and the
// site of the running step, where a device failure is reported.
struct DeviceParts {
    SystemCalls& sys;
    Display& display;
    SignalWatch& signals;
    TerminalSession& session;
    PrinterEcho& printer;
    const ErrorSite& step_site;
};

// The base of the POSIX host's devices, named for what sets it apart from
// the other hosts' devices: it answers the signals.
class SignalledDevice : public ConsoleDevice, public EndingDevice {
public:
    explicit SignalledDevice(const DeviceParts& parts)
        : sys_(parts.sys),
          display_(parts.display),
          signals_(parts.signals),
          session_(parts.session),
          printer_(parts.printer),
          step_site_(parts.step_site) {}

    std::optional<Request> take_request() override { return input_.take_request(); }
    const KeyEvent* peek_key() override { return input_.peek_key(); }
    std::optional<KeyEvent> take_key() override { return input_.take_key(); }
    // The keys typed ahead, and those on their way, are dropped (the endings).
    void discard_typed_ahead() override;
    void set_printer_echo(bool on) override;
    void beep() override { display_.beep(); }

    // At the start, with standard output on the same terminal that draws:
    // the keyboard's protocols agreed with the terminal. Only a terminal has
    // a keyboard to agree on.
    virtual void negotiate_keyboard(OutputChannel&) {}
    // Only a terminal has keys to press: elsewhere the key wait ends at once.
    KeyboardInput::KeyWaitEnd wait_for_key_press() override { return KeyboardInput::KeyWaitEnd::key_press; }
    void begin_ending() override { ending_ = true; }
    // At the very end: input read ahead and not used goes back to where the
    // next reader of the input starts.
    virtual void give_back_unread_input() {}

protected:
    // A printer echo that failed ends the program here, at a step boundary or a wait.
    void check_printer();
    // Acts on the signals recorded so far: SIGINT is a break request, SIGWINCH
    // and SIGCONT redraw, SIGTSTP, SIGTTIN and SIGTTOU stop the job with the
    // terminal given back, SIGCHLD checks the printer, SIGTERM and SIGHUP end
    // the program.
    void take_signals();
    void remember(const TextScreen& screen, bool cursor_visible) {
        screen_ = &screen;
        cursor_visible_ = cursor_visible;
    }
    ErrorSite site() const { return step_site_; }

    SystemCalls& sys_;
    Display& display_;
    SignalWatch& signals_;
    TerminalSession& session_;
    PrinterEcho& printer_;
    const ErrorSite& step_site_;
    KeyboardInput input_{[this] { display_.beep(); }};

private:
    void stop_job(int signal);
    void redraw();
    // More resizes that come close after the first join it, to be drawn once.
    SignalSet with_resizes_settled(SignalSet seen);

    const TextScreen* screen_ = nullptr;
    bool cursor_visible_ = false;
    bool own_stop_continued_ = false;
    bool ending_ = false;
};

}  // namespace dipcalc
