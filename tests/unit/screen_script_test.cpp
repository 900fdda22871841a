/*
 * Runs one small script of numbered steps through run_script and checks the order in which they
 * run, the step number recorded for each, and where a break ends the run. Actions append the
 * current step_site offset to a log, so a test compares that log with the numbers it expects. A
 * break is queued on the scripted device from inside a step, or before the run, and shows up as a
 * ProgramEnding with step_site left at the step that did not run.
 */
#include "calculator/screen_script.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/expected_ending.h"
#include "support/scripted_device.h"

namespace dipcalc {
namespace {

using testing::ScriptedDevice;
using testing::row_trimmed;

// A pass that logs the site each action saw and can ask for a break.
struct LogPass {
    Console& console;
    ScriptedDevice& device;
    std::vector<std::uint16_t> sites;
    // The default -1 matches no k in the formula's loop, so the formula then asks for no break.
    int break_after_inner_step = -1;  // inside the formula, 0-based
};

using S = Step<LogPass>;

StepResult log_site(LogPass& p) {
    p.sites.push_back(p.console.step_site.offset);
    return std::nullopt;
}

constexpr std::uint16_t segment = 0x1234;

constexpr std::array script{
    /* 1 */ S::act(log_site),
    /* 2 */ S::line("drawn"),
    /* 3 to 5 */ S::formula_of(3, [](LogPass& p, const BeforeStep& before_each_step) {
        // A break queued after the log entry is noticed at the next numbered step: with k = 0,
        // step 3 is logged and the run ends at 4.
        for (int k = 0; k < 3; ++k) {
            before_each_step();
            p.sites.push_back(p.console.step_site.offset);
            if (k == p.break_after_inner_step) p.device.queue_request(Request::break_key);
        }
    }),
    /* 6 */ S::act([](LogPass& p) -> StepResult {
        log_site(p);
        // Five entries here means 1, 3, 4, 5, 6: the drawn line logs nothing. An extra entry put
        // in beforehand makes it six and no break is asked for.
        if (p.sites.size() == 5) p.device.queue_request(Request::break_key);
        return std::nullopt;
    }),
    /* 7 */ S::act([](LogPass& p) -> StepResult {
        log_site(p);
        return ScreenOutcome::menu(7);
    }),
    /* 8 */ S::act([](LogPass&) -> StepResult { ADD_FAILURE() << "ran past the outcome"; return std::nullopt; }),
};
// Six entries give eight numbers, as the formula takes three.
static_assert(numbered_steps<LogPass>(script) == 8);

// Members initialize in declaration order, and console and pass are built from those above them,
// so the order matters.
struct Fixture {
    TextScreen screen;
    ScriptedDevice device;
    ErrorSite step_site;
    Console console{screen, device, step_site};
    LogPass pass{console, device, {}};
    ScreenOutcome run() { return run_script<LogPass>(console, segment, script, pass); }
};

TEST(StepRunner, NumbersEveryStepTheFormulaStepsIncludedAndStopsAtTheOutcome) {
    Fixture f;
    f.pass.sites.push_back(99);  // keeps step 6 from asking for a break
    const ScreenOutcome outcome = f.run();
    EXPECT_EQ(outcome.kind, ScreenOutcome::Kind::menu_answer);
    EXPECT_EQ(outcome.choice, 7.0f);
    EXPECT_EQ(f.pass.sites, (std::vector<std::uint16_t>{99, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(f.console.step_site, (ErrorSite{segment, 7}));
    EXPECT_EQ(row_trimmed(f.screen, 1), "drawn");
}

struct BreakCase {
    const char* name;
    int break_after_inner_step;
    std::vector<std::uint16_t> sites_seen;  // by the steps that ran
    std::uint16_t ending_site;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class StepRunnerBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(StepRunnerBreaks, EndBeforeTheNextNumberedStep) {
    const BreakCase& c = GetParam();
    Fixture f;
    f.pass.break_after_inner_step = c.break_after_inner_step;
    EXPECT_EQ(testing::expected_ending([&] { f.run(); }).kind, EndingKind::break_key);
    EXPECT_EQ(f.pass.sites, c.sites_seen);
    EXPECT_EQ(f.console.step_site, (ErrorSite{segment, c.ending_site}));
}

const BreakCase break_cases[] = {
    {"inside_the_formula_before_its_second_step", 0, {1, 3}, 4},
    {"inside_the_formula_before_its_last_step", 1, {1, 3, 4}, 5},
    {"after_the_formula_before_the_next_step", 2, {1, 3, 4, 5}, 6},
    {"after_an_action", -1, {1, 3, 4, 5, 6}, 7},
};

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, StepRunnerBreaks, ::testing::ValuesIn(break_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepRunner, BreakAlreadyRequestedEndsBeforeTheFirstStep) {
    Fixture f;
    f.device.queue_request(Request::break_key);
    EXPECT_THROW(f.run(), ProgramEnding);
    EXPECT_TRUE(f.pass.sites.empty());
    EXPECT_EQ(f.console.step_site, (ErrorSite{segment, 1}));
}

}  // namespace
}  // namespace dipcalc
