#include "calculator/wire_table_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/wire_gauges.h"
#include "support/scripted_calculator.h"
#include "support/screen_picture.h"

namespace dipcalc {
namespace {

using testing::ScriptedCalculator;
using testing::screen_colours;
using testing::screen_text;
using Line = testing::PrintedLine;

const std::string press_enter = std::string(60, ' ') + "PRESS <ENTER>? ";

std::vector<Line> table_lines() {
    std::vector<Line> lines = {
        {"  * * * * * * * * * * * * * AWG COPPER-WIRE SIZE TABLE * * * * * * * * * * * *", "r80"},
        {"", "b80"},
        {"  WIRE SIZE   DIAMETER    DIAMETER     \xB3     WIRE SIZE    DIAMETER    DIAMETER", "b80"},
        {"    (AWG)     IN MILS     IN MILS      \xB3       (AWG)      IN MILS     IN MILS", "b80"},
        {"              (BARE)      (COATED)     \xB3                  (BARE)      (COATED)", "b80"},
        {"      1        289.3         -         \xB3        17         45.3         47.2", "b80"},
    };
    // Gauges 2 to 15 in order; their layout has a test of its own.
    for (std::size_t n = 2; n <= 15; ++n) lines.push_back({wire_table_line(wire_gauges[n - 1], wire_gauges[n + 15]), "b80"});
    lines.push_back({"     16         50.8         52.9      \xB3        32          8.0          8.8", "b80"});
    lines.push_back({"", "b80"});
    return lines;
}

struct Fixture {
    ScriptedCalculator s;
    ProgramValues values;
    Fixture() { s.screen.set_color(15, 0); }
    ScreenOutcome run(std::vector<std::string_view> typed) {
        for (std::string_view line : typed) s.enter({line});
        return run_wire_table_screen(s.console, values);
    }
};

TEST(WireTableScreen, ShowsTheTableAndWaitsForEnter) {
    Fixture f;
    const ScreenOutcome outcome = f.run({""});
    EXPECT_EQ(outcome.kind, ScreenOutcome::Kind::back_to_coil);

    std::vector<Line> lines = table_lines();
    lines.push_back({press_enter});
    const testing::ScreenPicture expected = testing::lines_on_screen(lines);
    ASSERT_EQ(f.s.device.waits_seen.size(), 1u);
    const TextScreen& waiting = f.s.device.waits_seen[0];
    EXPECT_EQ(screen_text(waiting), expected.text);
    EXPECT_EQ(screen_colours(waiting), expected.colours);
    EXPECT_EQ(waiting.cursor_row(), 23);
    EXPECT_EQ(waiting.cursor_column(), 76);
    EXPECT_EQ(f.s.screen.cursor_row(), 24);
    EXPECT_EQ(f.s.screen.cursor_column(), 1);
}

TEST(WireTableScreen, BadLineScrollsTheScreenUpTwoRows) {
    Fixture f;
    EXPECT_EQ(f.run({"x", "5"}).kind, ScreenOutcome::Kind::back_to_coil);

    std::vector<Line> lines = table_lines();
    lines.push_back({press_enter + "x"});
    lines.push_back({""});
    lines.push_back({"Redo from start"});
    lines.push_back({"? "});
    const testing::ScreenPicture expected = testing::lines_on_screen(lines);
    ASSERT_EQ(f.s.device.waits_seen.size(), 2u);
    const TextScreen& again = f.s.device.waits_seen[1];
    EXPECT_EQ(again.scroll_count(), 2u);
    EXPECT_EQ(screen_text(again), expected.text);
    EXPECT_EQ(screen_colours(again), expected.colours);
    EXPECT_EQ(again.cursor_row(), 24);
    EXPECT_EQ(again.cursor_column(), 3);
}

struct WireEntryCase {
    const char* name;
    std::string before;
    std::string after;
};
void PrintTo(const WireEntryCase& c, std::ostream* os) { *os << c.name; }

class WireTableEmptiesTheHash : public ::testing::TestWithParam<WireEntryCase> {};

TEST_P(WireTableEmptiesTheHash, AndLeavesOtherEntries) {
    Fixture f;
    f.values.wire_entry = GetParam().before;
    f.run({""});
    EXPECT_EQ(f.values.wire_entry, GetParam().after);
}

const WireEntryCase entries[] = {
    {"hash", "#", ""},
    {"hash_and_blank", "# ", "# "},
    {"number", "64.1", "64.1"},
    {"empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, WireTableEmptiesTheHash, ::testing::ValuesIn(entries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc
