/*
 * Starts the row's check in the worker, then waits in turns until an answer comes, the user breaks
 * it off or the deadline passes. No value leaves the row blank, while any string is shown as the
 * row, so engine failures come back as text too.
 */
#include "browser/page_check_row.h"

#include "browser/page_bridge.h"

namespace dipcalc {

namespace {

// The worker's module keeps to the bound; a worker silent past this grace
// beyond it is ended.
constexpr int grace_ms = 1000;

constexpr char engine_not_loaded[] = "NEC-2: THE ENGINE COULD NOT BE LOADED (OFFLINE BEFORE IT WAS CACHED?)";
constexpr char engine_silent[] = "NEC-2: NO ANSWER FROM THE ENGINE";

}  // namespace

std::optional<std::string> page_check_row(const DesignedDipole& dipole, int budget_ms,
                                          const std::function<void()>& begin,
                                          const std::function<bool()>& keep_going) {
    if (!page::check_on()) return std::nullopt;
    begin();
    if (!keep_going()) return std::nullopt;  // a break typed ahead: no check to start
    // With a budget of 5000 ms the wait here ends at 6000 ms, leaving the page time to report its
    // own timeout first.
    const long long until = page::now_ms() + budget_ms + grace_ms;
    page::start_check_row(dipole.A, dipole.B, dipole.D, dipole.F, dipole.L, budget_ms);
    // A wait also returns when input comes, so the time left is worked out afresh for each turn.
    for (long long left = until - page::now_ms(); left > 0; left = until - page::now_ms()) {
        page::wait_for_check_row(static_cast<int>(left));
        page::CheckRow row = page::check_row();
        // The row is looked at before keep_going, so an answer that has already come wins over a
        // break typed at the same moment.
        if (row.state == page::CheckRow::State::done) return std::move(row.text);
        if (row.state == page::CheckRow::State::unavailable) return engine_not_loaded;
        if (row.state == page::CheckRow::State::timed_out) break;
        if (!keep_going()) {
            page::cancel_check();
            return std::nullopt;
        }
    }
    page::cancel_check();
    return engine_silent;
}

}  // namespace dipcalc
