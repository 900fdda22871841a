// What the terminal device and the redirected-input device share: the
// signals that reach the program while it waits or draws (break, resize,
// job control, the printer's end, termination), the keyboard input their
// keys and requests go to, and the display the screen goes to.
#pragma once

#include "console/endings.h"
#include "terminal/host_device.h"
#include "terminal/output/displays.h"
#include "posix/signals.h"
#include "posix/system_calls.h"
#include "posix/terminal_session.h"

namespace dipcalc {

class OutputChannel;

// What a device is built from: the calls it makes, where the screen goes
// (the display, and the output it writes through), the signals and the
// terminal it answers, the printer it switches and the site of the running
// step, where a device failure is reported.
struct DeviceParts {
    SystemCalls& sys;
    Display& display;
    SignalWatch& signals;
    TerminalSession& session;
    PrinterEcho& printer;
    const ErrorSite& step_site;
    OutputChannel* out = nullptr;  // none: a display that writes nowhere
};

// The base of the POSIX host's devices, named for what sets it apart from
// the other hosts' devices: it answers the signals.
class SignalledDevice : public HostDevice {
public:
    explicit SignalledDevice(const DeviceParts& parts)
        : HostDevice(parts.display, parts.printer, parts.step_site),
          sys_(parts.sys),
          signals_(parts.signals),
          session_(parts.session),
          out_(parts.out) {}

    // At the start, with standard output on the same terminal that draws:
    // the keyboard's protocols agreed with the terminal. Only a terminal has
    // a keyboard to agree on.
    virtual void negotiate_keyboard(OutputChannel&) {}
    // At the very end: input read ahead and not used goes back to where the
    // next reader of the input starts.
    virtual void give_back_unread_input() {}

protected:
    // Acts on the signals recorded so far: SIGINT is a break request, SIGWINCH
    // and SIGCONT redraw, SIGTSTP, SIGTTIN and SIGTTOU stop the job with the
    // terminal given back, SIGCHLD checks the printer, SIGTERM and SIGHUP end
    // the program.
    void take_signals();

    SystemCalls& sys_;
    SignalWatch& signals_;
    TerminalSession& session_;

private:
    OutputChannel* out_;
    void stop_job(int signal);
    // More resizes that come close after the first join it, to be drawn once.
    SignalSet with_resizes_settled(SignalSet seen);

    bool own_stop_continued_ = false;
};

}  // namespace dipcalc
