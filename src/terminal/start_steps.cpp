/*
 * Keeps the steps that succeeded as a stack, which a failure or the end unwinds from the top.
 */
#include "terminal/start_steps.h"

#include <utility>

namespace dipcalc {

std::optional<int> StartSteps::run(std::vector<StartStep> steps) {
    for (StartStep& step : steps) {
        if (const std::optional<int> failed = step.run()) {
            undo_all();
            return failed;
        }
        done_.push_back(std::move(step));
    }
    return std::nullopt;
}

void StartSteps::undo_all() noexcept {
    while (!done_.empty()) {
        const StartStep step = std::move(done_.back());
        // Removed before its undo runs, so it cannot be undone twice.
        done_.pop_back();
        if (step.undo) step.undo();
    }
}

}  // namespace dipcalc
