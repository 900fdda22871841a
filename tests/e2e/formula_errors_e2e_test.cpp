// Values that make a formula fail end the program with the report line of
// the failing step, before any result of that pass is shown; then the key
// wait, exit status 1, and the terminal given back.
#include <gtest/gtest.h>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

const char* const dipole_result = "THE INDUCTANCE FOR EACH COIL IS";
const char* const coil_result = "THE NUMBER OF CLOSE WOUND TURNS IS";

Keys dipole(const char* a, const char* b, const char* d, const char* f) {
    return {std::string(a) + "\r", std::string(b) + "\r", std::string(d) + "\r", std::string(f) + "\r"};
}

// From the main menu of the typical pass to the coil screen's entries.
Keys coil(const Keys& entries) { return then(then(typical_entries, {"2\r"}), entries); }

struct FormulaError {
    const char* name;
    Keys keys;
    const char* message;
    const char* result_not_shown;
};

DIPCALC_E2E_PRINTS_NAME(FormulaError)

const FormulaError formula_errors[] = {
    {"LogOfNegativeAtStep8", dipole("20", "10", "0.1", "7"), "Illegal function call", dipole_result},
    {"LogOfNegativeAtStep2", dipole("100", "40", "0.1", "7.2"), "Illegal function call", dipole_result},
    {"StepOneTooLarge", dipole("60", "15", "1E-10", "1E-30"), "Overflow", dipole_result},
    {"DivisionByZeroAtStep6", dipole("50", "117", "1", "2"), "Division by zero", dipole_result},
    {"ZeroByZeroAtStep6", dipole("50", "117", "54", "2"), "Overflow", dipole_result},
    {"DivisionByZeroAtStep17", dipole("50", "10", "0.0641", "1E-25"), "Division by zero", dipole_result},
    {"SquareRootOfNegative", coil({"64.1\r", "2\r", "-1\r"}), "Illegal function call", coil_result},
    {"ZeroFormDiameter", coil({"64.1\r", "0\r", "0\r", "20\r"}), "Division by zero", coil_result},
    {"ZeroFormDiameterAndInductance", coil({"64.1\r", "0\r", "0\r", "0\r"}), "Overflow", coil_result},
    {"TinyFormDiameter", coil({"64.1\r", "1E-30\r", "20\r"}), "Overflow", coil_result},
};

class FormulaErrorTest : public ::testing::TestWithParam<FormulaError> {};

TEST_P(FormulaErrorTest, EndsWithTheReport) {
    const FormulaError& c = GetParam();
    PtySession session(Launch{});
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, c.keys);
    ASSERT_TRUE(session.wait_for_text(key_wait_text)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_TRUE(shows_report(session.screen(), c.message)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_FALSE(session.screen_contains(c.result_not_shown));
    EXPECT_EQ(press_until_end(session), ExitStatus::exited(1));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, FormulaErrorTest, ::testing::ValuesIn(formula_errors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
