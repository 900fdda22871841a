#include "browser/page_device.h"

#include "browser/page_bridge.h"

namespace dipcalc {

namespace {

// The row's bound, every run of the engine included; the worker's module
// keeps to it, and the page ends a worker that has not answered after the
// grace beyond it.
constexpr int check_row_bound_ms = 2000;
constexpr int check_row_grace_ms = 1000;

// The rows of the page's own failures (the room has its own for the rest).
constexpr char engine_not_loaded[] = "NEC-2: THE ENGINE COULD NOT BE LOADED (OFFLINE BEFORE IT WAS CACHED?)";
constexpr char engine_silent[] = "NEC-2: NO ANSWER FROM THE ENGINE";

}  // namespace

bool PageDevice::pump(int timeout_ms) {
    const int timeout = bytes_.wait_limit(timeout_ms, page::now_ms());
    if (timeout != 0) page::wait_for_input(timeout);
    char buffer[256];
    const page::Input input = page::take_input(buffer, sizeof buffer);
    // A lone Esc at the end of its piece was the Esc key: no wait for more.
    bytes_.feed(std::string_view(buffer, input.count), page::now_ms(), input.piece_ended);
    return input.count > 0;
}

std::optional<std::string> PageDevice::full_wave_check(const TextScreen& screen, const DesignedDipole& dipole) {
    if (!page::check_on()) return std::nullopt;
    display_.show(screen, false);  // the inductance, while the check runs
    collect_input();
    if (input_.break_waiting()) return std::nullopt;  // typed ahead: no check to start
    const long long until = page::now_ms() + check_row_bound_ms + check_row_grace_ms;
    page::start_check_row(dipole.A, dipole.B, dipole.D, dipole.F, dipole.L, check_row_bound_ms);
    for (long long left = until - page::now_ms(); left > 0; left = until - page::now_ms()) {
        page::wait_for_check_row(static_cast<int>(left));
        page::CheckRow row = page::check_row();
        if (row.state == page::CheckRow::State::done) return std::move(row.text);
        if (row.state == page::CheckRow::State::unavailable) return engine_not_loaded;
        if (row.state == page::CheckRow::State::timed_out) break;
        // Keys typed meanwhile join the queue; a break ends the check, the
        // row left blank, as the break ends the program next.
        collect_input();
        if (input_.break_waiting()) {
            page::cancel_check();
            return std::nullopt;
        }
    }
    page::cancel_check();
    return engine_silent;
}

void PageDevice::set_pause_mode(bool on) {
    KeyboardDevice::set_pause_mode(on);
    page::paused(on);
}

}  // namespace dipcalc
