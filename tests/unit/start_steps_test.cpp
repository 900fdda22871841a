/*
 * Runs lists of start steps whose callbacks write to a log string, then compares that string to
 * see which steps ran, which were undone and in what order. A step that returns a status stops the
 * list, and the steps finished before it are undone last first; a list that succeeds stays done
 * until undo_all.
 */
#include "terminal/start_steps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dipcalc {

namespace {

// Three steps that log what they do and undo; `failing` fails with status 7.
std::vector<StartStep> logged_steps(std::string& log, int failing) {
    // The callbacks keep a reference to `log`, so the string must outlive the StartSteps that may
    // still call them.
    std::vector<StartStep> steps;
    for (int i = 1; i <= 3; ++i) {
        steps.push_back({"step",
                         [&log, i, failing]() -> std::optional<int> {
                             log += "do" + std::to_string(i) + ' ';
                             if (i == failing) return 7;
                             return std::nullopt;
                         },
                         [&log, i] { log += "undo" + std::to_string(i) + ' '; }});
    }
    return steps;
}

struct StartCase {
    const char* name;
    int failing;  // 0: none fails
    std::optional<int> status;
    std::string log_after_run;
    std::string log_at_end;
};

const StartCase start_cases[] = {
    {"all done: undone at the end, last first", 0, std::nullopt, "do1 do2 do3 ", "do1 do2 do3 undo3 undo2 undo1 "},
    {"the first fails: nothing to undo", 1, 7, "do1 ", "do1 "},
    {"a later one fails: those before undone, last first; not itself", 3, 7, "do1 do2 do3 undo2 undo1 ",
     "do1 do2 do3 undo2 undo1 "},
};

TEST(StartSteps, AFailedStepUndoesThoseBeforeItAndTheEndUndoesAll) {
    for (const StartCase& c : start_cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        {
            // The inner scope destroys the list before the last check, so an undo repeated by its
            // destructor would show in the log.
            StartSteps start;
            EXPECT_EQ(start.run(logged_steps(log, c.failing)), c.status);
            EXPECT_EQ(log, c.log_after_run);
            start.undo_all();
            start.undo_all();  // the second time does nothing, nor does the end of the list
        }
        EXPECT_EQ(log, c.log_at_end);
    }
}

TEST(StartSteps, AStepWithoutUndoingIsPassedOver) {
    std::string log;
    StartSteps start;
    // Undoing starts at the second step; the first has an empty undo, which must be skipped, not
    // called.
    start.run({{"kept", [] { return std::optional<int>{}; }, {}},
               {"given back", [] { return std::optional<int>{}; }, [&log] { log += "undone"; }}});
    start.undo_all();
    EXPECT_EQ(log, "undone");
}

}  // namespace

}  // namespace dipcalc
