#include "calculator/wire_table_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_calculator.h"
#include "support/text_screen_fixture.h"

namespace dipcalc {
namespace {

using testing::load_fixture;
using testing::ScriptedCalculator;
using testing::shows;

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

    ASSERT_EQ(f.s.device.waits_seen.size(), 1u);
    EXPECT_TRUE(shows(f.s.device.waits_seen[0], load_fixture("wire_table.screen")));
    EXPECT_EQ(f.s.screen.cursor_row(), 24);
    EXPECT_EQ(f.s.screen.cursor_column(), 1);
}

TEST(WireTableScreen, BadLineScrollsTheScreenUpTwoRows) {
    Fixture f;
    EXPECT_EQ(f.run({"x", "5"}).kind, ScreenOutcome::Kind::back_to_coil);

    ASSERT_EQ(f.s.device.waits_seen.size(), 2u);
    const TextScreen& again = f.s.device.waits_seen[1];
    EXPECT_EQ(again.scroll_count(), 2u);
    EXPECT_TRUE(shows(again, load_fixture("redo_wire_table.screen")));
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
