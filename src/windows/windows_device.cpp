/*
 * Lets the full-wave check run its engine as a child process while the console's control events
 * are still heard. The function set in check_with makes one engine per check, and the engine hands
 * the wait for its child back to the device. That wait sleeps on the process and the control
 * events together, and asks keep_going between sleeps whether to go on.
 */
#include "windows/windows_device.h"

#include "terminal/full_wave_row.h"
#include "windows/console_output.h"

namespace dipcalc {

namespace {

// nec2c.exe for one check, each run watched by the device.
class ConsoleCheckEngine final : public NecEngine, public ChildWatch {
public:
    ConsoleCheckEngine(WindowsDevice& device, const std::wstring& engine, int budget_ms,
                       const std::function<bool()>& keep_going)
        : device_(device), keep_going_(keep_going), engine_(engine, *this) {
        engine_.limit_runs_to(static_cast<DWORD>(budget_ms));
    }
    NecReply run(std::string_view deck) override { return engine_.run(deck); }
    End wait_for_child(HANDLE process, DWORD timeout_ms) override {
        return device_.wait_for_child(process, timeout_ms, keep_going_);
    }

private:
    WindowsDevice& device_;
    // A reference, so the caller's function must outlive the engine; in check_with it does, as the
    // engine lives for one call.
    const std::function<bool()>& keep_going_;
    NecChildProcess engine_;
};

}  // namespace

void WindowsDevice::check_with(std::wstring engine) {
    check_full_waves([this, engine = std::move(engine)](const DesignedDipole& dipole, int budget_ms,
                                                        const std::function<void()>& begin,
                                                        const std::function<bool()>& keep_going) {
        begin();
        ConsoleCheckEngine check(*this, engine, budget_ms, keep_going);
        return std::optional<std::string>(full_wave_row(dipole, check));
    });
}

ChildWatch::End WindowsDevice::wait_for_child(HANDLE process, DWORD timeout_ms,
                                              const std::function<bool()>& keep_going) {
    const unsigned long long until = api_.now_ms() + timeout_ms;
    for (unsigned long long now = api_.now_ms(); now < until; now = api_.now_ms()) {
        if (!keep_going()) return ChildWatch::End::interrupted;  // also a break that came before the run
        // Only the time left is waited: with 5000 ms allowed and a wake after 1200, the next wait
        // gets 3800.
        const DWORD seen = wait_beside_child(process, static_cast<DWORD>(until - now));
        if (seen == WAIT_OBJECT_0) return ChildWatch::End::exited;
        if (seen == WAIT_FAILED) break;  // killed as if past its time
    }
    // Asked once more, since a break may have come during the last wait.
    return keep_going() ? ChildWatch::End::timed_out : ChildWatch::End::interrupted;
}

DWORD WindowsDevice::wait_beside_child(HANDLE process, DWORD timeout_ms) {
    // The process stands first, so WAIT_OBJECT_0 means that the child ended; a wake gives another
    // value and sends wait_for_child round its loop.
    const HANDLE handles[2] = {process, control_.wake()};
    const DWORD seen = api_.wait_any(handles, control_.wake() ? 2 : 1, timeout_ms);
    take_control_events();
    return seen;
}

void WindowsDevice::take_control_events() {
    const ControlEvents::Taken taken = control_.take();
    for (int i = 0; i < taken.breaks; ++i) {
        if (presses_.event(api_.now_ms())) input_.press(KeyEvent::of_key(NamedKey::break_key, mod_ctrl));
    }
    if (taken.interrupts > 0) input_.request(Request::break_key);
    if (taken.closed) end_by_signal(hang_up_signal);
}

}  // namespace dipcalc
