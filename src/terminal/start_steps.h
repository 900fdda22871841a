// A host's start as an explicit list of steps, each with its undoing, the
// way termbox2's init and deinit read: a step that fails has every step
// before it undone, last first; the end undoes every step done, last first.
// What a step makes lives in the host's own parts; the list only keeps the
// order in which they are made and given back.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace dipcalc {

struct StartStep {
    std::string_view name;  // what it makes ready, for the reader
    // Does the step: nothing when done, else the exit status of a program
    // that cannot start (the step has said why).
    std::function<std::optional<int>()> run;
    // Gives back what the step made; never throws. Empty: nothing to give back.
    std::function<void()> undo;
};

class StartSteps {
public:
    StartSteps() = default;
    ~StartSteps() { undo_all(); }
    StartSteps(const StartSteps&) = delete;
    StartSteps& operator=(const StartSteps&) = delete;

    // Runs the steps in order. The first that fails has the steps done
    // before it undone, and its exit status is returned.
    std::optional<int> run(std::vector<StartStep> steps);
    // Every step done, undone, last first; a second call does nothing.
    void undo_all() noexcept;

private:
    std::vector<StartStep> done_;
};

}  // namespace dipcalc
