// What the terminal device and the redirected-input device share: the
// typed-ahead queue, the keyboard watcher's requests, the signals that reach
// the program while it waits or draws, and the display the screen goes to.
#pragma once

#include <deque>
#include <optional>

#include "console/console.h"
#include "console/console_device.h"
#include "terminal/output/displays.h"
#include "terminal/os/signals.h"
#include "terminal/os/system_calls.h"
#include "terminal/os/terminal_session.h"

namespace dipcalc {

class PrinterEcho;

class Device : public ConsoleDevice {
public:
    Device(SystemCalls& sys, Display& display, SignalWatch& signals, TerminalSession& session)
        : sys_(sys), display_(display), signals_(signals), session_(session) {}

    // The console whose running step a device failure is reported at.
    void attach(const Console& console) { console_ = &console; }
    void attach_printer(PrinterEcho& printer) { printer_ = &printer; }

    std::optional<Request> take_request() override;
    const KeyEvent* peek_key() override;
    std::optional<KeyEvent> take_key() override;
    void discard_typed_ahead() override;
    void set_printer_echo(bool on) override;
    void beep() override { display_.beep(); }
    void show(const TextScreen& screen) override;

    // The key wait of an ending: blocks until one key is pressed (a bare
    // modifier does not count). Only a terminal has keys to press.
    virtual void wait_for_key_press() {}
    // From here on the screen is not drawn again: the ending's plain output
    // stands after it, and a resize must not wipe it.
    void begin_ending() { ending_ = true; }

protected:
    // A printer echo that failed ends the program here, at a step boundary or a wait.
    void check_printer();
    // Acts on the signals recorded so far: SIGINT is a break request, SIGWINCH
    // and SIGCONT redraw, SIGTSTP stops the job with the terminal given back,
    // SIGTERM and SIGHUP end the program.
    void take_signals();
    void remember(const TextScreen& screen, bool cursor_visible) {
        screen_ = &screen;
        cursor_visible_ = cursor_visible;
    }
    ErrorSite site() const { return console_ ? console_->step_site : ErrorSite{}; }

    SystemCalls& sys_;
    Display& display_;
    SignalWatch& signals_;
    TerminalSession& session_;
    std::deque<KeyEvent> keys_;
    std::deque<Request> requests_;

private:
    void stop_job();
    void redraw();

    const Console* console_ = nullptr;
    PrinterEcho* printer_ = nullptr;
    const TextScreen* screen_ = nullptr;
    bool cursor_visible_ = false;
    bool own_stop_continued_ = false;
    bool ending_ = false;
};

}  // namespace dipcalc
