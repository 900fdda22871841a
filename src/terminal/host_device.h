// The console device of every host, less one hook: the host's `pump`, which
// waits a bounded time for its input (and for what else reaches the program
// there: signals, console control events), and hands what came to the
// keyboard input. The loops around it are written here once: the bounded
// collect while the program draws, the wait for input, the endings' key
// wait. Besides, the printer echo it switches, whose failure ends the
// program at the running step, and the screen last shown, drawn again when
// the window changes until the ending begins.
//
// The keys are typed (a terminal, a console, the page: keys typed while
// others wait form one group) or the bytes of a redirected standard input,
// handed over one at a time, whose end is KeyEvent::end_of_input.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/endings.h"
#include "terminal/keys/keyboard_device.h"
#include "terminal/keys/redirected_lines.h"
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

    // Takes what has come, without waiting; bounded, so that a flood of
    // input does not keep the program from its next step.
    void collect_input() final;
    // The screen is shown only when it changed, then the wait lasts until a
    // key or request arrives (a paste is handed over whole).
    void wait_for_input(const TextScreen& screen, bool cursor_visible) final;
    bool groups_typed_ahead() const final { return redirected_ == nullptr; }
    // Only typed keys have keys to press: redirected, the wait ends at once.
    KeyboardInput::KeyWaitEnd wait_for_key_press() final;
    void set_printer_echo(bool on) final;
    void begin_ending() final { ending_ = true; }
    // Bytes come one at a time, so a line far too long is refused byte by
    // byte: the beeps of one redirected line are one.
    void beep() final;

    // This host's full-wave check of one design, the dipole screen's row:
    // nothing when the host does not check it now; else it calls `begin`
    // as it starts (the screen is shown then), takes at most `budget_ms`,
    // and asks `keep_going` every few milliseconds while its engine runs
    // (false breaks it off). A host with an NecEngine runs full_wave_row
    // with it; the page asks its worker, so that the room stays out of the
    // page's first module.
    using FullWaveRows = std::function<std::optional<std::string>(
        const DesignedDipole& dipole, int budget_ms, const std::function<void()>& begin,
        const std::function<bool()>& keep_going)>;
    // With --check: the dipole screen's design is checked this way.
    void check_full_waves(FullWaveRows rows) { full_wave_rows_ = std::move(rows); }
    // The screen is shown, then the check runs for at most 2 s while keys
    // and requests are collected; a break request or a typed Ctrl+C stops
    // it. The requests wait for the next step's break poll.
    std::optional<std::string> full_wave_check(const TextScreen& screen, const DesignedDipole& dipole) final;

protected:
    // The host's hook: waits at most `timeout_ms` (0: not at all; -1: until
    // something comes) for its input, or for what else reaches the program,
    // and hands what came to `input_`. True when input was read. A
    // redirected input hands over at most one key a call.
    virtual bool pump(int timeout_ms) = 0;

    // A printer echo that failed ends the program here, at a step boundary or a wait.
    void check_printer();
    // The remembered screen, at the display's size as it is now.
    void redraw();
    // The keys are the `lines` of a standard input that is not the keyboard.
    void read_redirected(RedirectedLines& lines) { redirected_ = &lines; }
    // The redirected input has ended: every wait from here on ends with KeyEvent::end_of_input.
    void input_ended() { input_ended_ = true; }
    // Set at the ending: the ending's plain output stands after the screen.
    bool ending() const { return ending_; }
    const TextScreen* remembered_screen() const { return screen_; }
    ErrorSite site() const { return step_site_; }

private:
    PrinterEcho& printer_;
    const ErrorSite& step_site_;
    RedirectedLines* redirected_ = nullptr;
    const TextScreen* screen_ = nullptr;
    bool cursor_visible_ = false;
    bool ending_ = false;
    bool input_ended_ = false;
    ShownScreen shown_;  // what the last wait showed
    FullWaveRows full_wave_rows_;  // none: no full-wave check
};

}  // namespace dipcalc
