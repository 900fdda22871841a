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

namespace dipcalc {
namespace {

using testing::ScriptedCalculator;
using testing::screen_colours;
using testing::screen_text;
using testing::append;

using Kind = ScreenOutcome::Kind;

using Line = testing::PrintedLine;

const std::string a_prompt = "           ENTER:    A = LENGTH IN FEET (LESS THAN 1/2 WAVE)    ? ";
const std::string b_prompt = "                     B = LENGTH IN FEET                         ? ";
const std::string d_prompt = "                     D = DIAMETER OF WIRE OR TUBING IN INCHES   ? ";
const std::string f_prompt = "                     FREQUENCY IN MHz.                          ? ";
const std::string a_again = std::string(37, ' ') + "LENGTH  MUST BE NON-ZERO = ? ";
const std::string d_again = std::string(36, ' ') + "DIAMETER MUST BE NON-ZERO = ? ";
const std::string f_again = std::string(35, ' ') + "FREQUENCY MUST BE NON-ZERO = ? ";
const std::string menu_prompt = std::string(45, ' ') + "CHOOSE 1 OR 2:? ";

std::vector<Line> heading() {
    return {
        {""},
        {"  * * * * * * * * * * * LOADED DIPOLE ANTENNA PROGRAM * * * * * * * * * * * *", "r79 k1"},
        {"  * * * * * * * * * * * * * * * *  BY TAVIK * * * * * * * * * * * * * * * * *", "r79 k1"},
        {""},
        {"          <------------------------- A -------------------------->", "b79 k1"},
        {"                       <----- B ---->", "b79 k1"},
        {"          \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4-|////|\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4  "
         "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4|////|\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
         "b79 k1"},
        {"                    COIL L                 D= DIAMETER OF ANTENNA WIRE", "b79 k1"},
        {""},
    };
}

std::vector<Line> result_and_menu(const std::string& shown_L) {
    return {
        {""},
        {"                     THE INDUCTANCE FOR EACH COIL IS ...  (L=) " + shown_L + " uHy", "m79 k1"},
        {"                     (NEGATIVE VALUES OF L INDICATE THE VALUE OF A IS TOO LONG)", "b79 k1"},
        {""},
        {"          CHOOSE:  1.) ANOTHER CALCULATION"},
        {"                   2.) DESIGN A CLOSE WOUND LOADING COIL"},
        {"                   3.) AWG COPPER-WIRE SIZE TABLE (#1-32)"},
        {"                   4.) QUIT - EXIT PROGRAM"},
        {""},
    };
}

TEST(DipoleScreen, TypicalPass) {
    ScriptedCalculator s;
    s.enter({"50", "10", "0.0641", "7.15", "2"});
    const ScreenOutcome outcome = run_dipole_screen(s.console);
    EXPECT_EQ(outcome.kind, Kind::menu_answer);
    EXPECT_EQ(outcome.choice, 2.0f);

    std::vector<Line> lines = heading();
    append(lines, {{a_prompt + "50"}, {b_prompt + "10"}, {d_prompt + "0.0641"}, {f_prompt + "7.15"}});
    append(lines, result_and_menu("    7.21"));
    lines.push_back({menu_prompt + "2"});
    const testing::ScreenPicture expected = testing::lines_on_screen(lines);
    EXPECT_EQ(screen_text(s.screen), expected.text);
    EXPECT_EQ(screen_colours(s.screen), expected.colours);
    EXPECT_EQ(s.screen.cell(15, 64).ch, ' ');
    EXPECT_EQ(s.screen.cell(15, 68).ch, '7');
    EXPECT_EQ(s.screen.cell(15, 71).ch, '1');
    EXPECT_EQ(s.screen.cursor_row(), 24);
    EXPECT_EQ(s.screen.cursor_column(), 1);

    // The answer is typed on row 23 from column 62.
    ASSERT_EQ(s.device.waits_seen.size(), 5u);
    EXPECT_EQ(s.device.waits_seen.back().cursor_row(), 23);
    EXPECT_EQ(s.device.waits_seen.back().cursor_column(), 62);
}

struct SecondChanceCase {
    const char* name;
    std::vector<std::string_view> typed;
    std::vector<Line> entries;  // the entry rows as they end up
    int menu_row;               // where the answer is typed
    std::uint64_t scrolled;     // before the answer is typed
};

void PrintTo(const SecondChanceCase& c, std::ostream* os) { *os << c.name; }

class DipoleSecondChances : public ::testing::TestWithParam<SecondChanceCase> {};

TEST_P(DipoleSecondChances, AddOneRowEachAndScrollAtTheBottom) {
    const SecondChanceCase& c = GetParam();
    ScriptedCalculator s;
    for (std::string_view line : c.typed) s.enter({line});
    const ScreenOutcome outcome = run_dipole_screen(s.console);
    EXPECT_EQ(outcome.kind, Kind::menu_answer);

    std::vector<Line> lines = heading();
    append(lines, c.entries);
    append(lines, result_and_menu("    7.21"));
    lines.push_back({menu_prompt});
    const testing::ScreenPicture expected = testing::lines_on_screen(lines);
    const TextScreen& at_menu = s.device.waits_seen.back();
    EXPECT_EQ(screen_text(at_menu), expected.text);
    EXPECT_EQ(screen_colours(at_menu), expected.colours);
    EXPECT_EQ(at_menu.cursor_row(), c.menu_row);
    EXPECT_EQ(at_menu.cursor_column(), 62);
    EXPECT_EQ(at_menu.scroll_count(), c.scrolled);
}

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
    EXPECT_EQ(s.device.waits_seen.size(), c.typed.size());

    std::vector<Line> lines = heading();
    append(lines, c.entries);
    lines.push_back({""});  // the cursor stands on the row after the last entry
    EXPECT_EQ(screen_text(s.screen), testing::lines_on_screen(lines).text);
    EXPECT_EQ(s.screen.cursor_row(), static_cast<int>(lines.size()));
    EXPECT_EQ(s.screen.cursor_column(), 1);
}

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
    EXPECT_EQ(testing::row_trimmed(s.screen, 15),
              "                     THE INDUCTANCE FOR EACH COIL IS ...  (L=)    -1.48 uHy");
    EXPECT_EQ(testing::row_trimmed(s.screen, 16),
              "                     (NEGATIVE VALUES OF L INDICATE THE VALUE OF A IS TOO LONG)");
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
    EXPECT_EQ(ending.site, (ErrorSite{loading_coil_segment, c.formula_step}));
    EXPECT_EQ(s.console.step_site, (ErrorSite{dipole_segment, static_cast<std::uint16_t>(25 + c.formula_step)}));
    EXPECT_EQ(s.device.waits_seen.size(), 4u);  // no second chance was asked
    EXPECT_EQ(s.screen.cursor_row(), 15);
    EXPECT_EQ(testing::row_trimmed(s.screen, 15), "");
}

INSTANTIATE_TEST_SUITE_P(Table, DipoleFormulaEndings,
                         ::testing::ValuesIn(testing::formula_endings_on(ScreenId::dipole)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc
