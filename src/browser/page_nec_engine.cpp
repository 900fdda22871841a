/*
 * Runs one deck at a time in the page's worker and turns the state the page reports into a
 * NecReply. The deadline is set when the engine is made and not per run, so several decks share
 * one budget.
 */
#include "browser/page_nec_engine.h"

#include "browser/page_bridge.h"

namespace dipcalc {

PageNecEngine::PageNecEngine(int budget_ms, KeepGoing keep_going)
    : deadline_ms_(page::now_ms() + budget_ms), keep_going_(std::move(keep_going)) {}

NecReply PageNecEngine::run(std::string_view deck) {
    using State = page::NecRunResult::State;
    if (!keep_going_()) return {NecReply::Status::interrupted, {}};  // a break that came before the run
    long long left = deadline_ms_ - page::now_ms();
    // With a budget of 10000 ms and 7000 ms already gone, the next deck gets 3000 ms; with nothing
    // left it is not started at all.
    if (left <= 0) return {NecReply::Status::timed_out, {}};
    page::start_nec_run(deck, static_cast<int>(left));
    for (;;) {
        page::wait_for_nec_run(static_cast<int>(left));
        page::NecRunResult result = page::nec_run_result();
        switch (result.state) {
            case State::done: return {NecReply::Status::ok, std::move(result.text)};
            case State::failed: return {NecReply::Status::failed, std::move(result.text)};
            case State::unavailable: return {NecReply::Status::missing, std::move(result.text)};
            case State::timed_out: return {NecReply::Status::timed_out, {}};
            case State::running: break;
        }
        // Reached only while the run is still going, so a finished reply is never thrown away for
        // a break. The run is cancelled before returning, here and at the deadline, so that it
        // does not go on without a caller.
        if (!keep_going_()) {
            page::cancel_nec_run();
            return {NecReply::Status::interrupted, {}};
        }
        left = deadline_ms_ - page::now_ms();
        if (left <= 0) {
            page::cancel_nec_run();
            return {NecReply::Status::timed_out, {}};
        }
    }
}

}  // namespace dipcalc
