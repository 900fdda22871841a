/*
 * Runs run_dipole_screen on a scripted console and checks its outcome, the screen it leaves and
 * the screens seen at each wait for input. The typed lines are queued before the run, so a script
 * that is too short ends it with input_past_end. Expected screens are put together from pieces of
 * a few fixtures, loaded as the program starts. The tests cover a plain pass, second chances after
 * a zero, restarts after a second zero, and formula errors that end the program.
 */
#include "calculator/dipole_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/loading_coil_inductance.h"
#include "calculator/screen_script.h"
#include "support/expected_ending.h"
#include "support/formula_endings.h"
#include "support/scripted_calculator.h"
#include "support/screen_picture.h"
#include "support/text_screen_fixture.h"

namespace dipcalc {
namespace {

using testing::append;
using testing::AsOnTheTerminalCase;
using testing::fixture_lines;
using testing::fixture_text;
using testing::load_fixture;
using testing::ScreenFixture;
using testing::ScriptedCalculator;
using testing::screen_colours;
using testing::screen_text;
using testing::shows;

using Kind = ScreenOutcome::Kind;

using Line = testing::PrintedLine;

// The screen texts come from the screens the end-to-end tests expect.
const ScreenFixture typical = load_fixture("typical_pass.screen");
const ScreenFixture one_chance = load_fixture("one_second_chance.screen");
const ScreenFixture three_chances = load_fixture("three_second_chances.screen");  // scrolled up two rows

// Entry prompts with their "? ", up to column 66.
const std::string a_prompt = fixture_text(typical, 10, 1, 66);
// These strings are cut from the fixtures during static initialisation, which follows the order of
// definition, so the fixtures must stay above them.
const std::string b_prompt = fixture_text(typical, 11, 1, 66);
const std::string d_prompt = fixture_text(typical, 12, 1, 66);
const std::string f_prompt = fixture_text(typical, 13, 1, 66);
const std::string a_again = fixture_text(one_chance, 11, 1, 66);
// Without scrolling this prompt would be on row 14, after A twice, B and D from row 10 on; two
// rows of scrolling put it on row 12. In the same way the second F prompt moves from row 16 to row
// 14.
const std::string d_again = fixture_text(three_chances, 12, 1, 66);
const std::string f_again = fixture_text(three_chances, 14, 1, 66);
const std::string menu_prompt = fixture_text(typical, 23, 1, 61);

// Rows 1 to 9: the banner and the picture.
std::vector<Line> heading() { return fixture_lines(typical, 1, 9); }
// From the empty row after the entries down to the empty row above the menu prompt.
std::vector<Line> result_and_menu() { return fixture_lines(typical, 14, 22); }

TEST(DipoleScreen, TypicalPass) {
    ScriptedCalculator s;
    s.enter({"50", "10", "0.0641", "7.15", "4"});
    const ScreenOutcome outcome = run_dipole_screen(s.console);
    EXPECT_EQ(outcome.kind, Kind::menu_answer);
    EXPECT_EQ(outcome.choice, 4.0f);

    // The screen with the answer typed; Enter leaves the cursor at the start of row 24.
    ScreenFixture after_enter = typical;
    after_enter.cursor = {24, 1};
    EXPECT_TRUE(shows(s.screen, after_enter));
    // The value is right-aligned in columns 64 to 71, with its units digit in column 68 and its
    // last decimal in column 71.
    EXPECT_EQ(s.screen.cell(15, 64).ch, ' ');
    EXPECT_EQ(s.screen.cell(15, 68).ch, '7');
    EXPECT_EQ(s.screen.cell(15, 71).ch, '1');

    // The answer is typed on row 23 from column 62.
    ASSERT_EQ(s.device.waits_seen.size(), 5u);
    // This is the fifth wait, after one for each of the four entries. The menu prompt fills
    // columns 1 to 61.
    EXPECT_EQ(s.device.waits_seen.back().cursor_row(), 23);
    EXPECT_EQ(s.device.waits_seen.back().cursor_column(), 62);
}

// Each case gives lines ended by Enter, then text left without Enter, and the fixture the screen
// must match.
class DipoleScreenAsOnTheTerminal : public ::testing::TestWithParam<AsOnTheTerminalCase> {};

TEST_P(DipoleScreenAsOnTheTerminal, MatchesItsFixture) {
    const AsOnTheTerminalCase& c = GetParam();
    ScriptedCalculator s;
    for (std::string_view line : c.typed) s.enter({line});
    // With no Enter after this text, the read runs out of input and the screen stays as it was in
    // the middle of the entry.
    s.device.type(c.unfinished);
    EXPECT_EQ(testing::expected_ending([&] { run_dipole_screen(s.console); }).number, ErrorNumber::input_past_end);
    EXPECT_TRUE(shows(s.screen, load_fixture(c.fixture)));
}

// A single holds at most about 3.4E38, so 1E39 overflows. Both rejected entries still have to end
// in input_past_end: the screen must ask again and not stop with an error of its own.
const AsOnTheTerminalCase as_on_the_terminal[] = {
    {"waiting_for_A", {}, "", "dipole_start.screen"},
    {"typical_pass", {"50", "10", "0.0641", "7.15"}, "4", "typical_pass.screen"},
    {"one_second_chance", {"", "50", "10", "0.0641", "7.15"}, "4", "one_second_chance.screen"},
    {"three_second_chances", {"", "50", "10", "", "0.0641", "", "7.15"}, "4", "three_second_chances.screen"},
    {"not_a_number", {"abc"}, "", "redo_dipole_entry.screen"},
    {"too_large_for_a_single", {"1E39"}, "", "number_entry_overflow.screen"},
};

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DipoleScreenAsOnTheTerminal, ::testing::ValuesIn(as_on_the_terminal),
                         [](const auto& info) { return std::string(info.param.name); });

struct SecondChanceCase {
    const char* name;
    std::vector<std::string_view> typed;
    std::vector<Line> entries;  // the entry rows as they end up
    int menu_row;               // where the answer is typed
    // Counts rows: the heading takes 9, the result and menu 9 and the menu prompt 1, so five entry
    // rows fill all 24, six scroll once and seven twice.
    std::uint64_t scrolled;     // before the answer is typed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; otherwise a failure would print the raw bytes of the case.
void PrintTo(const SecondChanceCase& c, std::ostream* os) { *os << c.name; }

class DipoleSecondChances : public ::testing::TestWithParam<SecondChanceCase> {};

TEST_P(DipoleSecondChances, AddOneRowEachAndScrollAtTheBottom) {
    const SecondChanceCase& c = GetParam();
    ScriptedCalculator s;
    for (std::string_view line : c.typed) s.enter({line});
    const ScreenOutcome outcome = run_dipole_screen(s.console);
    EXPECT_EQ(outcome.kind, Kind::menu_answer);

    // The list holds every line written, including those that have scrolled off the top: 26 for
    // "all_three", on a screen that shows 24.
    std::vector<Line> lines = heading();
    append(lines, c.entries);
    append(lines, result_and_menu());
    lines.push_back({menu_prompt});
    const testing::ScreenPicture expected = testing::lines_on_screen(lines);
    // The comparison uses the screen kept at the last wait, because the answer and its Enter have
    // changed s.screen by now.
    const TextScreen& at_menu = s.device.waits_seen.back();
    EXPECT_EQ(screen_text(at_menu), expected.text);
    EXPECT_EQ(screen_colours(at_menu), expected.colours);
    EXPECT_EQ(at_menu.cursor_row(), c.menu_row);
    EXPECT_EQ(at_menu.cursor_column(), 62);
    EXPECT_EQ(at_menu.scroll_count(), c.scrolled);
}

// An empty line, "0" and "-0" all count as zero and bring the second prompt. In "long_A" the
// prompt takes 66 of 80 columns, so 14 of the 18 digits fit and "0050" wraps to the next row.
const SecondChanceCase second_chances[] = {
    {"A_once", {"", "50", "10", "0.0641", "7.15", "1"},
     {{a_prompt}, {a_again + "50"}, {b_prompt + "10"}, {d_prompt + "0.0641"}, {f_prompt + "7.15"}}, 24, 0},
    {"D_once", {"50", "10", "0", "0.0641", "7.15", "1"},
     {{a_prompt + "50"}, {b_prompt + "10"}, {d_prompt + "0"}, {d_again + "0.0641"}, {f_prompt + "7.15"}}, 24, 0},
    {"F_once", {"50", "10", "0.0641", "-0", "7.15", "1"},
     {{a_prompt + "50"}, {b_prompt + "10"}, {d_prompt + "0.0641"}, {f_prompt + "-0"}, {f_again + "7.15"}}, 24, 0},
    {"A_and_F", {"0", "50", "10", "0.0641", "", "7.15", "1"},
     {{a_prompt + "0"}, {a_again + "50"}, {b_prompt + "10"}, {d_prompt + "0.0641"}, {f_prompt}, {f_again + "7.15"}},
     24, 1},
    {"all_three", {"", "50", "10", "", "0.0641", "", "7.15", "1"},
     {{a_prompt},
      {a_again + "50"},
      {b_prompt + "10"},
      {d_prompt},
      {d_again + "0.0641"},
      {f_prompt},
      {f_again + "7.15"}},
     24, 2},
    // Typed text longer than the rest of its row pushes the later rows down.
    {"long_A", {"000000000000000050", "10", "0.0641", "7.15", "1"},
     {{a_prompt + "00000000000000"}, {"0050"}, {b_prompt + "10"}, {d_prompt + "0.0641"}, {f_prompt + "7.15"}}, 24, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, DipoleSecondChances, ::testing::ValuesIn(second_chances),
                         [](const auto& info) { return std::string(info.param.name); });

struct RestartCase {
    const char* name;
    // The last line is the second zero in a row for the same entry, and nothing is queued after
    // it.
    std::vector<std::string_view> typed;
    std::vector<Line> entries;
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class DipoleRestarts : public ::testing::TestWithParam<RestartCase> {};

TEST_P(DipoleRestarts, OnASecondZero) {
    const RestartCase& c = GetParam();
    ScriptedCalculator s;
    for (std::string_view line : c.typed) s.enter({line});
    const ScreenOutcome outcome = run_dipole_screen(s.console);
    EXPECT_EQ(outcome.kind, Kind::restart);
    // One wait for each typed line shows that the screen returned right at the second zero,
    // without asking for anything more.
    EXPECT_EQ(s.device.waits_seen.size(), c.typed.size());

    std::vector<Line> lines = heading();
    append(lines, c.entries);
    lines.push_back({""});  // the cursor stands on the row after the last entry
    EXPECT_EQ(screen_text(s.screen), testing::lines_on_screen(lines).text);
    // For case "A" this is row 12: nine heading rows, two entry rows and the empty one.
    EXPECT_EQ(s.screen.cursor_row(), static_cast<int>(lines.size()));
    EXPECT_EQ(s.screen.cursor_column(), 1);
}

// In the second case the 0 for B is passed over, and only the two zeros for D cause the restart.
const RestartCase restarts[] = {
    {"A", {"", ""}, {{a_prompt}, {a_again}}},
    {"D_after_A_and_B", {"50", "0", "0", "-0"}, {{a_prompt + "50"}, {b_prompt + "0"}, {d_prompt + "0"}, {d_again + "-0"}}},
    {"F", {"50", "10", "0.0641", "", "0"},
     {{a_prompt + "50"}, {b_prompt + "10"}, {d_prompt + "0.0641"}, {f_prompt}, {f_again + "0"}}},
};

INSTANTIATE_TEST_SUITE_P(Table, DipoleRestarts, ::testing::ValuesIn(restarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DipoleScreen, ZeroForBIsTakenWithoutASecondChanceAndANegativeLIsShown) {
    ScriptedCalculator s;
    s.enter({"40", "0", "0.1", "14.2", "4"});
    EXPECT_EQ(run_dipole_screen(s.console).kind, Kind::menu_answer);
    EXPECT_EQ(testing::row_trimmed(s.screen, 11), b_prompt + "0");
    EXPECT_EQ(testing::row_trimmed(s.screen, 12), d_prompt + "0.1");
    // The field of L is columns 64 to 71 of the result line.
    EXPECT_EQ(testing::row_text(s.screen, 15), fixture_text(typical, 15).replace(63, 8, "   -1.48"));
    // The row below the result does not depend on the entries, so it must equal the typical one.
    EXPECT_EQ(testing::row_text(s.screen, 16), fixture_text(typical, 16));
}

// Only zero is refused: a negative entry goes to the formula, and a failing
// formula step ends the program before anything more is printed.
using testing::FormulaEndingCase;

class DipoleFormulaEndings : public ::testing::TestWithParam<FormulaEndingCase> {};

TEST_P(DipoleFormulaEndings, EndTheProgramWithoutAResult) {
    const FormulaEndingCase& c = GetParam();
    ScriptedCalculator s;
    for (std::string_view line : c.typed) s.enter({line});
    const ProgramEnding ending = testing::expected_ending([&] { run_dipole_screen(s.console); });
    EXPECT_EQ(ending.kind, EndingKind::run_time_error);
    EXPECT_EQ(ending.number, c.error);
    // The ending names the failing step inside the formula, while step_site below names the step
    // of the screen that was running, numbered 25 higher: formula step 3 would go with screen step
    // 28. The cast there is needed because the sum is an int, which braces would not narrow.
    EXPECT_EQ(ending.site, (ErrorSite{loading_coil_segment, c.formula_step}));
    EXPECT_EQ(s.console.step_site, (ErrorSite{dipole_segment, static_cast<std::uint16_t>(25 + c.formula_step)}));
    EXPECT_EQ(s.device.waits_seen.size(), 4u);  // no second chance was asked
    // The entries take rows 10 to 13 and row 14 is empty, so the cursor waits on the row where the
    // result would have gone.
    EXPECT_EQ(s.screen.cursor_row(), 15);
    EXPECT_EQ(testing::row_trimmed(s.screen, 15), "");
}

INSTANTIATE_TEST_SUITE_P(Table, DipoleFormulaEndings,
                         ::testing::ValuesIn(testing::formula_endings_on(ScreenId::dipole)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc
