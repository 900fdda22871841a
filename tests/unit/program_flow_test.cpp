/*
 * Runs the whole program flow on typed lines and tells from the way it ended which screen an
 * answer led to. When the lines run out, the entry that was waiting ends the program with
 * input_past_end, and the site of that error names the screen. FlowRun holds the scripted
 * calculator and the ending: lines are queued with type, and go then runs the flow until it ends.
 * Tables of menu answers and of repeated passes feed the parameterised tests. Further tests call
 * next_screen directly and ask for a break at each numbered step.
 */
#include "calculator/program_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/screen_script.h"
#include "support/expected_ending.h"
#include "support/menu_answers.h"
#include "support/scripted_calculator.h"
#include "support/screen_picture.h"
#include "support/text_screen_fixture.h"

namespace dipcalc {
namespace {

using testing::ScriptedCalculator;
using testing::row_text;
using testing::screen_text;
using Kind = ScreenOutcome::Kind;

// The four entries of the dipole screen; the line typed after them answers its menu. In the same
// way the three of coil_pass lead up to the coil menu.
const std::vector<std::string_view> dipole_pass = {"50", "10", "0.0641", "7.15"};
const std::vector<std::string_view> coil_pass = {"64.1", "2", "20"};

const testing::ScreenFixture closing_screen = testing::load_fixture("closing.screen");

// The first entry of each screen: where a script that runs out ends.
constexpr ErrorSite dipole_first_entry{dipole_segment, 15};
constexpr ErrorSite coil_first_entry{coil_segment, 13};
constexpr ErrorSite wire_table_entry{wire_table_segment, 28};

struct FlowRun {
    ScriptedCalculator s;
    ProgramEnding ending{};

    FlowRun& type(const std::vector<std::string_view>& lines) {
        for (std::string_view line : lines) s.enter({line});
        return *this;
    }
    FlowRun& go() {
        // The flow ends by throwing, also when it ends normally, so there is a ProgramEnding to
        // keep for each kind of end.
        ending = testing::expected_ending([&] { run_program_flow(s.console); });
        return *this;
    }
    // The screen was left waiting at this entry when the keys ran out.
    bool stopped_at(ErrorSite site) const {
        // The site has to match too: the same error at another entry would mean that the keys ran
        // out on another screen or later on this one.
        return ending.kind == EndingKind::run_time_error && ending.number == ErrorNumber::input_past_end &&
               ending.site == site;
    }
};

// Where an answer leads: a screen, named by the entry where the script ran
// out, the closing screen (the normal end) or a run-time error at the menu.
void expect_leads(const FlowRun& run, const testing::MenuAnswer& answer, std::optional<ScreenId> leads,
                  ErrorSite menu_site) {
    // No screen means that the answer is an error at the menu itself. Its number comes from the
    // table row, its site from the menu that was asked.
    if (!leads) {
        EXPECT_EQ(run.ending.kind, EndingKind::run_time_error);
        EXPECT_EQ(run.ending.number, answer.error);
        EXPECT_EQ(run.ending.site, menu_site);
        return;
    }
    switch (*leads) {
        case ScreenId::dipole: EXPECT_TRUE(run.stopped_at(dipole_first_entry)); break;
        case ScreenId::coil: EXPECT_TRUE(run.stopped_at(coil_first_entry)); break;
        case ScreenId::wire_table: EXPECT_TRUE(run.stopped_at(wire_table_entry)); break;
        // The closing screen ends the program without waiting for a key, so no entry can name it.
        // A row of its text is compared besides the normal end.
        case ScreenId::closing:
            EXPECT_EQ(run.ending.kind, EndingKind::normal);
            EXPECT_EQ(row_text(run.s.screen, 5), testing::fixture_text(closing_screen, 5));
            break;
    }
}

class MenuAnswers : public ::testing::TestWithParam<testing::MenuAnswer> {};

TEST_P(MenuAnswers, AtTheMainMenu) {
    FlowRun run;
    run.type(dipole_pass).type({GetParam().typed}).go();
    // Step 56 is the last step of the dipole screen, as step 50 is of the coil screen; both counts
    // appear again in the break test below.
    expect_leads(run, GetParam(), GetParam().at_main, ErrorSite{dipole_segment, 56});
}

TEST_P(MenuAnswers, AtTheCoilMenu) {
    FlowRun run;
    run.type(dipole_pass).type({"2"}).type(coil_pass).type({GetParam().typed}).go();
    expect_leads(run, GetParam(), GetParam().at_coil, ErrorSite{coil_segment, 50});
}

INSTANTIATE_TEST_SUITE_P(Table, MenuAnswers, ::testing::ValuesIn(testing::menu_answers),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen as an entry found it when it waited for its first key.
std::string first_wait(const FlowRun& run, std::size_t index) {
    // An index beyond the recorded waits gives a text of its own instead of reading past the end
    // of the vector.
    if (index >= run.s.device.waits_seen.size()) return "no such wait";
    return screen_text(run.s.device.waits_seen[index]);
}

struct PassCase {
    const char* name;
    std::vector<std::string_view> typed;
    ErrorSite stops_at;
    // Waits count from 0, one for each typed line. In another_calculation, waits 0 to 3 are the
    // dipole entries and 4 is the menu, where "1" starts the screen again, so wait 5 must look
    // exactly as wait 0 did.
    std::size_t fresh_wait;   // the wait that shows the screen anew ...
    std::size_t same_as_wait; // ... exactly as this earlier one did
};
// googletest finds this by its name and prints the case name in a failure instead of the bytes of
// the struct.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class EveryPassStartsAnew : public ::testing::TestWithParam<PassCase> {};

TEST_P(EveryPassStartsAnew, FromACleanScreen) {
    const PassCase& c = GetParam();
    FlowRun run;
    run.type(c.typed).go();
    EXPECT_TRUE(run.stopped_at(c.stops_at)) << "ended with error " << static_cast<int>(run.ending.number) << " at "
                                            << run.ending.site.segment << ":" << run.ending.site.offset;
    EXPECT_EQ(first_wait(run, c.fresh_wait), first_wait(run, c.same_as_wait));
}

// The names become parts of test names, where googletest accepts only letters, digits and
// underscores. In the table case, wait 5 is the wire table and 6 the first coil entry; the coil
// menu is wait 9, the table again 10, and the coil screen is back at 11.
const PassCase passes[] = {
    {"another_calculation", {"50", "10", "0.0641", "7.15", "1"}, dipole_first_entry, 5, 0},
    {"dipole_restart", {"", ""}, dipole_first_entry, 2, 0},
    {"dipole_restart_at_D", {"50", "10", "0", "0"}, dipole_first_entry, 4, 0},
    {"another_coil", {"50", "10", "0.0641", "7.15", "2", "64.1", "2", "20", "1"}, coil_first_entry, 9, 5},
    {"coil_restart", {"50", "10", "0.0641", "7.15", "2", "", ""}, coil_first_entry, 7, 5},
    {"hash_then_enter", {"50", "10", "0.0641", "7.15", "2", "#", ""}, coil_first_entry, 7, 5},
    {"table_from_the_main_menu_leads_to_the_coil_screen",
     {"50", "10", "0.0641", "7.15", "3", "", "64.1", "2", "20", "2", ""}, coil_first_entry, 11, 6},
    {"main_program_from_the_coil_menu",
     {"50", "10", "0.0641", "7.15", "2", "64.1", "2", "20", "3"}, dipole_first_entry, 9, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, EveryPassStartsAnew, ::testing::ValuesIn(passes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramFlow, EndsNormallyAfterTheClosingScreen) {
    FlowRun run;
    run.type(dipole_pass).type({"4"}).go();
    EXPECT_EQ(run.ending.kind, EndingKind::normal);
    EXPECT_TRUE(testing::shows(run.s.screen, closing_screen));
}

TEST(ProgramFlow, TransitionsOtherThanTheMenus) {
    const ErrorSite site{};
    EXPECT_EQ(next_screen(ScreenId::dipole, ScreenOutcome::of(Kind::restart), site), ScreenId::dipole);
    EXPECT_EQ(next_screen(ScreenId::coil, ScreenOutcome::of(Kind::restart), site), ScreenId::coil);
    EXPECT_EQ(next_screen(ScreenId::coil, ScreenOutcome::of(Kind::wire_table), site), ScreenId::wire_table);
    EXPECT_EQ(next_screen(ScreenId::wire_table, ScreenOutcome::of(Kind::back_to_coil), site), ScreenId::coil);
    EXPECT_EQ(next_screen(ScreenId::closing, ScreenOutcome::of(Kind::end), site), std::nullopt);
    // The dipole screen gets to the wire table through a menu answer, so this outcome is not one
    // it can have, and next_screen throws rather than choose a screen.
    EXPECT_THROW(next_screen(ScreenId::dipole, ScreenOutcome::of(Kind::wire_table), site), std::logic_error);
}

// A break asked for while any step of any screen is about to run ends the
// program there, before the step: the formula steps are steps like the rest.
TEST(ProgramFlow, BreakPollRunsBeforeEveryNumberedStep) {
    struct ScreenSteps {
        std::uint16_t segment;
        int steps;
    };
    // The number of steps in each segment. Steps count from 1, so the loop below makes 56 + 50 +
    // 28 + 6 = 140 runs.
    const ScreenSteps screens[] = {
        {dipole_segment, 56}, {coil_segment, 50}, {wire_table_segment, 28}, {closing_segment, 6}};
    // Through every screen: dipole, coil, wire table, coil again, closing.
    const std::vector<std::string_view> route = {"50", "10", "0.0641", "7.15", "2", "64.1", "2", "20",
                                                 "2", "",   "64.1", "2",     "20",   "4"};
    for (const ScreenSteps& screen : screens) {
        for (int k = 1; k <= screen.steps; ++k) {
            const ErrorSite at{screen.segment, static_cast<std::uint16_t>(k)};
            // An ended flow cannot go on, so each step gets a run of its own, with the break set
            // before go. The route passes the coil screen twice; its steps are met on the first
            // pass.
            FlowRun run;
            run.s.device.break_at = at;
            run.type(route).go();
            EXPECT_EQ(run.ending.kind, EndingKind::break_key) << std::hex << at.segment << ":" << std::dec << k;
            EXPECT_EQ(run.s.console.step_site, at);
        }
    }
}

TEST(ProgramFlow, BreakBeforeTheFirstStepLeavesTheScreenUntouched) {
    FlowRun run;
    run.s.device.queue_request(Request::break_key);
    run.type(dipole_pass).go();
    EXPECT_EQ(run.ending.kind, EndingKind::break_key);
    EXPECT_EQ(run.s.console.step_site, (ErrorSite{dipole_segment, 1}));
    // The step site already names step 1, yet the colour is still 7 on 0 and the generation 0: the
    // break was taken before the step could draw.
    EXPECT_EQ(run.s.screen.attr(), make_attr(7, 0));
    EXPECT_EQ(run.s.screen.generation(), 0u);
}

}  // namespace
}  // namespace dipcalc
