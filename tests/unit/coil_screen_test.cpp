/*
 * Plays typed lines into the coil screen and compares what it draws, where the cursor waits and
 * how the screen ends. The lines are queued before run_coil_screen starts; while it runs, the
 * scripted device keeps a copy of the screen for each wait for input, so a test can look at an
 * earlier moment as well as at the final screen. Expected texts are cut out of fixture files, and
 * the tables cover second chances, the wire entry, bad numbers and formula failures.
 */
#include "calculator/coil_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/close_wound_coil.h"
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
using testing::lines_on_screen;
using testing::load_fixture;
using testing::row_trimmed;
using testing::ScreenFixture;
using testing::screen_colours;
using testing::screen_text;
using testing::ScriptedCalculator;
using testing::shows;
using Line = testing::PrintedLine;
using Kind = ScreenOutcome::Kind;

// The screen texts come from the screens the end-to-end tests expect.
const ScreenFixture coil = load_fixture("coil_screen.screen");
const ScreenFixture second_chances_taken = load_fixture("coil_second_chances.screen");  // scrolled up one row
const ScreenFixture overflow = load_fixture("wire_entry_overflow.screen");

// Entry prompts with their "? ", up to column 64.
const std::string wire_prompt = fixture_text(coil, 7, 1, 64);
// These constants are built while the program starts, in the order they stand in. The fixtures
// must stay above the texts cut from them, and the texts above the tables that use them.
const std::string form_prompt = fixture_text(coil, 9, 1, 64);
const std::string inductance_prompt = fixture_text(coil, 11, 1, 64);
// The second chance for the wire is printed on row 8, below the first prompt. This fixture has
// scrolled by one, so it is found on row 7.
const std::string non_zero = fixture_text(second_chances_taken, 7, 1, 64);
const std::string menu_prompt = fixture_text(coil, 23, 1, 74);
const std::string redo = fixture_text(overflow, 10);

// Rows 1 to 6: the title and the hint.
std::vector<Line> heading() { return fixture_lines(coil, 1, 6); }
// From the empty row after the entries down to the empty row above the menu prompt.
std::vector<Line> results_and_menu() { return fixture_lines(coil, 12, 22); }

struct Fixture {
    ScriptedCalculator s;
    // Lives as long as the fixture, so a test can read after the run what the screen stored, such
    // as wire_entry.
    ProgramValues values;
    // Every way into the coil screen leaves white on black in force.
    Fixture() { s.screen.set_color(15, 0); }
    // Each text is entered as a whole line with Enter. The list must hold every answer the pass
    // asks for, the menu's included, since running out of input ends the program with
    // input_past_end.
    ScreenOutcome run(std::vector<std::string_view> typed) {
        for (std::string_view line : typed) s.enter({line});
        return run_coil_screen(s.console, values);
    }
};

TEST(CoilScreen, DesignForSixtyFourMilWireOnATwoInchForm) {
    Fixture f;
    const ScreenOutcome outcome = f.run({"64.1", "2", "20", "4"});
    EXPECT_EQ(outcome.kind, Kind::menu_answer);
    EXPECT_EQ(outcome.choice, 4.0f);
    EXPECT_EQ(f.values.wire_entry, "64.1");

    // The screen with the answer typed; Enter leaves the cursor at the start of row 24.
    ScreenFixture after_enter = coil;
    // The fixture shows the 4 typed but not yet entered, with the cursor still on row 23. Only the
    // cursor differs once Enter is pressed.
    after_enter.cursor = {24, 1};
    EXPECT_TRUE(shows(f.s.screen, after_enter));

    // Typed text starts in column 65 at the entries and column 75 at the menu.
    ASSERT_EQ(f.s.device.waits_seen.size(), 4u);
    // The first three waits are the wire, form and inductance entries, whose prompts are all 64
    // columns wide; the fourth is the menu.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(f.s.device.waits_seen[i].cursor_column(), 65);
    EXPECT_EQ(f.s.device.waits_seen[3].cursor_row(), 23);
    EXPECT_EQ(f.s.device.waits_seen[3].cursor_column(), 75);
}

class CoilScreenAsOnTheTerminal : public ::testing::TestWithParam<AsOnTheTerminalCase> {};

TEST_P(CoilScreenAsOnTheTerminal, MatchesItsFixture) {
    const AsOnTheTerminalCase& c = GetParam();
    Fixture f;
    for (std::string_view line : c.typed) f.s.enter({line});
    // Typed without Enter, so the screen is still waiting for the rest of the line when the input
    // runs out. The input_past_end ending expected next is how the test stops the screen at that
    // moment, not a failure of the screen.
    f.s.device.type(c.unfinished);
    EXPECT_EQ(testing::expected_ending([&] { run_coil_screen(f.s.console, f.values); }).number,
              ErrorNumber::input_past_end);
    EXPECT_TRUE(shows(f.s.screen, load_fixture(c.fixture)));
}

const AsOnTheTerminalCase as_on_the_terminal[] = {
    {"waiting_for_the_wire", {}, "", "coil_start.screen"},
    {"design", {"64.1", "2", "20"}, "4", "coil_screen.screen"},
    {"both_second_chances", {"", "64.1", "", "2", "20"}, "4", "coil_second_chances.screen"},
    {"hash_and_a_digit_is_zero", {"#1"}, "", "coil_hash_one.screen"},
    {"too_large_for_a_single", {"1E39"}, "", "wire_entry_overflow.screen"},
};

INSTANTIATE_TEST_SUITE_P(Table, CoilScreenAsOnTheTerminal, ::testing::ValuesIn(as_on_the_terminal),
                         [](const auto& info) { return std::string(info.param.name); });

struct SecondChanceCase {
    const char* name;
    std::vector<std::string_view> typed;
    // A second chance comes directly under the entry it repeats, with no empty row between, so
    // each one makes this list a row longer than the usual five.
    std::vector<Line> entries;  // rows 7 on, down to the inductance entry
    int menu_row;
    std::uint64_t scrolled;  // before the answer is typed
};
// GoogleTest finds this by its name and uses it to print a parameter; otherwise it would fall back
// on a dump of the bytes.
void PrintTo(const SecondChanceCase& c, std::ostream* os) { *os << c.name; }

class CoilSecondChances : public ::testing::TestWithParam<SecondChanceCase> {};

TEST_P(CoilSecondChances, AddOneRowEachAndScrollAtTheBottom) {
    const SecondChanceCase& c = GetParam();
    Fixture f;
    EXPECT_EQ(f.run(c.typed).kind, Kind::menu_answer);

    // The lines add up to the menu's row: 6 of heading, 5 of entries, 11 of results and the menu
    // prompt make 23. One second chance makes 24, which still fits; two make 25, so one line
    // scrolls off and the menu stays on row 24.
    std::vector<Line> lines = heading();
    append(lines, c.entries);
    append(lines, results_and_menu());
    lines.push_back({menu_prompt});
    const testing::ScreenPicture expected = lines_on_screen(lines);
    // The copy taken when the menu began to wait, before the answer. The live screen would not do,
    // because Enter on row 24 moves it on.
    const TextScreen& at_menu = f.s.device.waits_seen.back();
    EXPECT_EQ(screen_text(at_menu), expected.text);
    EXPECT_EQ(screen_colours(at_menu), expected.colours);
    EXPECT_EQ(at_menu.cursor_row(), c.menu_row);
    EXPECT_EQ(at_menu.cursor_column(), 75);
    EXPECT_EQ(at_menu.scroll_count(), c.scrolled);
}

// An empty line, a text without a number, 0 and -0 all count as zero here and bring the second
// chance. The final "1" in each row answers the menu.
const SecondChanceCase second_chances[] = {
    {"wire_diameter",
     {"", "64.1", "2", "20", "1"},
     {{wire_prompt}, {non_zero + "64.1"}, {""}, {form_prompt + "2"}, {""}, {inductance_prompt + "20"}},
     24, 0},
    {"text_without_a_number_for_the_wire",
     {"AWG 14", "64.1", "2", "20", "1"},
     {{wire_prompt + "AWG 14"}, {non_zero + "64.1"}, {""}, {form_prompt + "2"}, {""}, {inductance_prompt + "20"}},
     24, 0},
    {"form_diameter",
     {"64.1", "0", "2", "20", "1"},
     {{wire_prompt + "64.1"}, {""}, {form_prompt + "0"}, {non_zero + "2"}, {""}, {inductance_prompt + "20"}},
     24, 0},
    {"both",
     {"-0", "64.1", "", "2", "20", "1"},
     {{wire_prompt + "-0"},
      {non_zero + "64.1"},
      {""},
      {form_prompt},
      {non_zero + "2"},
      {""},
      {inductance_prompt + "20"}},
     24, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, CoilSecondChances, ::testing::ValuesIn(second_chances),
                         [](const auto& info) { return std::string(info.param.name); });

// The wire entry: "#" opens the wire table, other texts are numbers.
struct WireEntryCase {
    const char* name;
    std::vector<std::string_view> typed;
    Kind outcome;
    // One element for each row, from the prompt on. Their number also fixes where the cursor must
    // end: at the start of the row below the last.
    std::vector<std::string> rows;  // rows 7 on, at the end of the pass
};
void PrintTo(const WireEntryCase& c, std::ostream* os) { *os << c.name; }

class CoilWireEntry : public ::testing::TestWithParam<WireEntryCase> {};

TEST_P(CoilWireEntry, OpensTheWireTableOnlyForTheTextHash) {
    const WireEntryCase& c = GetParam();
    Fixture f;
    EXPECT_EQ(f.run(c.typed).kind, c.outcome);
    // As many waits as lines typed: every line was used, and the screen asked for nothing more
    // before it ended.
    EXPECT_EQ(f.s.device.waits_seen.size(), c.typed.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const int row = 7 + static_cast<int>(i);
        // Trailing blanks are dropped because row_trimmed drops them on the other side. A prompt
        // ends in a blank after its question mark, and would differ from its own row if nothing
        // was typed after it.
        std::string expected = c.rows[i];
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(row_trimmed(f.s.screen, row), expected) << "row " << row;
    }
    EXPECT_EQ(f.s.screen.cursor_row(), 7 + static_cast<int>(c.rows.size()));
    EXPECT_EQ(f.s.screen.cursor_column(), 1);
}

// Blanks and quotes around the # do not matter, but "#1" is read as a number and gives zero. Two
// fields bring the redo message and the first prompt again, where # still opens the table. The
// second chance takes numbers only: # is zero there, and a second zero restarts the screen.
const WireEntryCase wire_entries[] = {
    {"hash", {"#"}, Kind::wire_table, {wire_prompt + "#"}},
    {"hash_between_blanks", {" # "}, Kind::wire_table, {wire_prompt + " #"}},
    {"hash_in_quotes", {"\"#\""}, Kind::wire_table, {wire_prompt + "\"#\""}},
    {"hash_and_a_digit_is_zero", {"#1", ""}, Kind::restart, {wire_prompt + "#1", non_zero}},
    {"two_fields_are_typed_again", {"#,#", "#"}, Kind::wire_table,
     {wire_prompt + "#,#", "", redo, wire_prompt + "#"}},
    {"hash_at_the_second_chance_is_zero", {"", "#"}, Kind::restart, {wire_prompt, non_zero + "#"}},
    {"second_zero", {"0", "0"}, Kind::restart, {wire_prompt + "0", non_zero + "0"}},
};

INSTANTIATE_TEST_SUITE_P(Table, CoilWireEntry, ::testing::ValuesIn(wire_entries),
                         [](const auto& info) { return std::string(info.param.name); });

// A number in the wire entry that cannot be converted or stored is typed
// again, as a badly typed number is everywhere else.
struct BadNumberCase {
    const char* name;
    std::string_view typed;
    // Printed two rows below the entry, after an empty row and before the redo text.
    std::string message;
};
void PrintTo(const BadNumberCase& c, std::ostream* os) { *os << c.name; }

class CoilWireNumberOutOfRange : public ::testing::TestWithParam<BadNumberCase> {};

// The bad number does not use up the second chance: the first prompt comes back, not the one
// asking for a value other than zero. The lines typed after it complete the pass as usual.
TEST_P(CoilWireNumberOutOfRange, IsAskedAgainWithItsMessage) {
    const BadNumberCase& c = GetParam();
    Fixture f;
    const ScreenOutcome outcome = f.run({c.typed, "64.1", "2", "20", "1"});
    EXPECT_EQ(outcome.kind, Kind::menu_answer);
    EXPECT_EQ(f.values.wire_entry, "64.1");

    ASSERT_GE(f.s.device.waits_seen.size(), 2u);
    // The second wait, when the bad number has been refused and the prompt stands again with
    // nothing typed after it.
    const TextScreen& again = f.s.device.waits_seen[1];
    const std::vector<std::string> rows = {wire_prompt + std::string(c.typed), "", c.message, redo, wire_prompt};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string expected = rows[i];
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(row_trimmed(again, 7 + static_cast<int>(i)), expected) << "row " << 7 + i;
    }
    // The bad entry, an empty row, the message, the redo text and the new prompt fill rows 7 to
    // 11, and typing starts in column 65 as at the first prompt.
    EXPECT_EQ(again.cursor_row(), 11);
    EXPECT_EQ(again.cursor_column(), 65);
    // The rest of the pass follows on from the entry typed again.
    const TextScreen& at_form = f.s.device.waits_seen[2];
    // The second line is typed on the same row as the repeated prompt, so the form entry moves
    // down from row 9 to row 13.
    EXPECT_EQ(row_trimmed(at_form, 11), wire_prompt + "64.1");
    EXPECT_EQ(row_trimmed(at_form, 12), "");
    // The prompt's last blank is taken off, as row_trimmed removes it from the screen's row.
    EXPECT_EQ(row_trimmed(at_form, 13), form_prompt.substr(0, form_prompt.size() - 1));
}

// 1E39 fits a double but is above the largest single, about 3.4E38; 1E999 is above the largest
// double too, about 1.8E308. Both must give the same message, although they fail at different
// points of the conversion.
const BadNumberCase bad_numbers[] = {
    {"too_large_for_a_single", "1E39", "Overflow"},
    {"too_large_for_a_double", "1E999", "Overflow"},
    {"point_with_an_integer_suffix", "1.5%", "Type mismatch"},
};

INSTANTIATE_TEST_SUITE_P(Table, CoilWireNumberOutOfRange, ::testing::ValuesIn(bad_numbers),
                         [](const auto& info) { return std::string(info.param.name); });

// A failing formula step ends the program before any result is printed.
using testing::FormulaEndingCase;

class CoilFormulaEndings : public ::testing::TestWithParam<FormulaEndingCase> {};

// Goes through the whole screen to the formula, so it also shows that an error inside the formula
// leaves run_coil_screen with its segment and step unchanged.
TEST_P(CoilFormulaEndings, EndTheProgramWithoutResults) {
    const FormulaEndingCase& c = GetParam();
    Fixture f;
    for (std::string_view line : c.typed) f.s.enter({line});
    const ProgramEnding ending = testing::expected_ending([&] { run_coil_screen(f.s.console, f.values); });
    EXPECT_EQ(ending.kind, EndingKind::run_time_error);
    EXPECT_EQ(ending.number, c.error);
    EXPECT_EQ(ending.site, (ErrorSite{close_wound_coil_segment, c.formula_step}));
    // No wait beyond the typed entries, so the menu was not reached.
    EXPECT_EQ(f.s.device.waits_seen.size(), c.typed.size());
    // After the last Enter the cursor stands at the start of an empty row. A result printed before
    // the failure would have left text there or moved the cursor.
    EXPECT_EQ(row_trimmed(f.s.screen, f.s.screen.cursor_row()), "");
    EXPECT_EQ(f.s.screen.cursor_column(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CoilFormulaEndings, ::testing::ValuesIn(testing::formula_endings_on(ScreenId::coil)),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoilScreen, LargeNegativeInductanceGivesNegativeResults) {
    Fixture f;
    EXPECT_EQ(f.run({"64.1", "2", "-1000", "4"}).kind, Kind::menu_answer);
    // The result lines with other numbers in their fields.
    EXPECT_EQ(testing::row_text(f.s.screen, 13), fixture_text(coil, 13).replace(58, 7, " -15.41"));
    // The position counts from 0, so 54 is column 55. The new text is as long as the field it
    // replaces, which keeps the rest of the row in its columns and lets the whole row be compared.
    EXPECT_EQ(testing::row_text(f.s.screen, 14), fixture_text(coil, 14).replace(54, 7, " -96.82"));
    EXPECT_EQ(testing::row_text(f.s.screen, 15), fixture_text(coil, 15).replace(26, 6, " -8.07"));
    EXPECT_EQ(testing::row_text(f.s.screen, 16), fixture_text(coil, 16).replace(48, 6, " -0.99"));
}

}  // namespace
}  // namespace dipcalc
