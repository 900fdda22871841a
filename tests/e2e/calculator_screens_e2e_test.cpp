// Whole screens of the calculator, every cell with its colours, as the
// terminal shows them after typical entries: the dipole screen with its
// result, the coil screen, the wire table and the closing screen.
#include <gtest/gtest.h>

#include "pty_session.h"
#include "calculator_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

const Keys& typical_pass = typical_entries;

struct WholeScreen {
    const char* name;
    Keys keys;  // typed one after the other, each once the program has answered
    const char* fixture;
    bool last_key_on_row_25 = false;  // the last key changes row 25 only: a window of 24 rows shows nothing
};

DIPCALC_E2E_PRINTS_NAME(WholeScreen)

const WholeScreen whole_screens[] = {
    {"TypicalPass", then(typical_pass, {"4"}), "typical_pass.screen"},
    {"CoilScreen", then(typical_pass, {"2\r", "64.1\r", "2\r", "20\r", "4"}), "coil_screen.screen"},
    {"WireTableFromMainMenu", then(typical_pass, {"3\r"}), "wire_table.screen"},
    {"WireTableFromWireEntry", then(typical_pass, {"2\r", "#\r"}), "wire_table.screen"},
    {"ClosingScreen", then(typical_pass, {"4\r"}), "closing.screen"},
    {"RefusedDipoleEntry", {"abc\r"}, "redo_dipole_entry.screen"},
    {"RefusedMenuAnswerScrolls", then(typical_pass, {"x\r"}), "redo_main_menu.screen"},
    {"RefusedPressEnterScrollsTwoRows", then(typical_pass, {"3\r", "x\r"}), "redo_wire_table.screen"},
    {"KeyLabelLine", then(typical_pass, {"\x14"}), "key_labels.screen", true},
    {"NumberEntryOverflowIsTypedAgain", {"1E39\r"}, "number_entry_overflow.screen"},
    {"WireEntryOverflowIsTypedAgain", then(typical_pass, {"2\r", "1E39\r"}), "wire_entry_overflow.screen"},
    {"OneSecondChance", {"\r", "50\r", "10\r", "0.0641\r", "7.15\r", "4"}, "one_second_chance.screen"},
    {"ThreeSecondChancesScroll", {"\r", "50\r", "10\r", "\r", "0.0641\r", "\r", "7.15\r", "4"},
     "three_second_chances.screen"},
    {"SecondZeroRestarts", {"\r", "\r"}, "dipole_start.screen"},
    {"SecondZeroForDRestarts", {"50\r", "10\r", "\r", "\r"}, "dipole_start.screen"},
    {"MainMenuOneStartsAgain", then(typical_pass, {"1\r"}), "dipole_start.screen"},
    {"MainMenuDefaultStartsAgain", then(typical_pass, {"\r"}), "dipole_start.screen"},
    {"CoilSecondChancesScroll", then(typical_pass, {"2\r", "\r", "64.1\r", "\r", "2\r", "20\r", "4"}),
     "coil_second_chances.screen"},
    {"HashOneIsNotTheWireTable", then(typical_pass, {"2\r", "#1\r"}), "coil_hash_one.screen"},
    {"LeavingTheWireTableOpensTheCoilScreen", then(typical_pass, {"3\r", "\r"}), "coil_start.screen"},
    {"CoilMenuOneStartsTheCoilScreenAgain", then(typical_pass, {"2\r", "64.1\r", "2\r", "20\r", "1\r"}),
     "coil_start.screen"},
};

struct Window {
    const char* name;
    int rows;
    bool truecolor;
};

const Window windows[] = {{"Ansi80x25", 25, false}, {"Truecolor80x25", 25, true}, {"Ansi80x24", 24, false}};

class WholeScreenTest : public ::testing::TestWithParam<std::tuple<WholeScreen, Window>> {};

TEST_P(WholeScreenTest, MatchesFixture) {
    const auto& [c, w] = GetParam();
    Launch launch;
    launch.rows = w.rows;
    launch.truecolor = w.truecolor;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    if (c.last_key_on_row_25 && w.rows < 25) {
        type_keys(session, Keys(c.keys.begin(), c.keys.end() - 1));
        type_silent_key(session, c.keys.back());
    } else {
        type_keys(session, c.keys);
    }
    EXPECT_TRUE(screen_matches(top_rows(load_fixture(c.fixture), w.rows), session,
                               w.truecolor ? ColorMode::truecolor : ColorMode::ansi16));
    // Every one of these screens waits for an entry, or has ended: the cursor shows.
    EXPECT_TRUE(session.screen().cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, WholeScreenTest,
                         ::testing::Combine(::testing::ValuesIn(whole_screens), ::testing::ValuesIn(windows)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace dipcalc::e2e
