#include "windows/windows_device.h"

#include "terminal/full_wave_row.h"
#include "windows/console_output.h"

namespace dipcalc {

namespace {

// The check row's bound, every run of nec2c included.
constexpr DWORD check_row_bound_ms = 2000;

}  // namespace

std::optional<std::string> WindowsDevice::full_wave_check(const TextScreen& screen, const DesignedDipole& dipole) {
    if (!check_engine_) return std::nullopt;
    display_.show(screen, false);  // the inductance, while the check runs
    check_engine_->limit_runs_to(check_row_bound_ms);
    return full_wave_row(dipole, *check_engine_);
}

ChildWatch::End WindowsDevice::wait_for_child(HANDLE process, DWORD timeout_ms) {
    const unsigned long long until = api_.now_ms() + timeout_ms;
    for (unsigned long long now = api_.now_ms(); now < until; now = api_.now_ms()) {
        if (input_.break_waiting()) return End::interrupted;  // also one that came before the run
        const DWORD seen = wait_beside_child(process, static_cast<DWORD>(until - now));
        if (seen == WAIT_OBJECT_0) return End::exited;
        if (seen == WAIT_FAILED) break;  // killed as if past its time
    }
    return input_.break_waiting() ? End::interrupted : End::timed_out;
}

DWORD WindowsDevice::wait_beside_child(HANDLE process, DWORD timeout_ms) {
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
