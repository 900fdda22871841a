// Values that make a formula fail end the program with the report line of
// the failing step, before any result of that pass is shown; then the key
// wait, exit status 1, and the terminal given back.
#include <gtest/gtest.h>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"
#include "support/formula_endings.h"

namespace dipcalc::e2e {
namespace {

using testing::FormulaEndingCase;

// The keys of a case: its lines on the dipole screen, or on the coil screen
// after the typical pass and the menu answer 2.
Keys keys_of(const FormulaEndingCase& c) {
    Keys keys = c.screen == ScreenId::coil ? then(typical_entries, {"2\r"}) : Keys{};
    for (std::string_view line : c.typed) keys.push_back(std::string(line) + "\r");
    return keys;
}

const char* result_of(ScreenId screen) {
    return screen == ScreenId::coil ? "THE NUMBER OF CLOSE WOUND TURNS IS" : "THE INDUCTANCE FOR EACH COIL IS";
}

class FormulaErrorTest : public ::testing::TestWithParam<FormulaEndingCase> {};

TEST_P(FormulaErrorTest, EndsWithTheReport) {
    const FormulaEndingCase& c = GetParam();
    PtySession session(Launch{});
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, keys_of(c));
    ASSERT_TRUE(session.wait_for_text(key_wait_text)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_TRUE(shows_report(session.screen(), error_message(c.error)))
        << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_FALSE(session.screen_contains(result_of(c.screen)));
    EXPECT_EQ(press_until_end(session), ExitStatus::exited(1));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, FormulaErrorTest, ::testing::ValuesIn(testing::formula_endings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
