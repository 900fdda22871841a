/*
 * Checks the coil calculation as a chain of seventeen stored single-precision steps, where each
 * rounding can reach the displayed result. Typed decimals are first stored as singles, then the
 * tests compare the intermediate steps, the final inductance and its formatted text. Failing
 * entries must end the run at the exact step that cannot be computed, and a poll callback counted
 * or broken off by the tests shows how far the run got.
 */
#include "calculator/loading_coil_inductance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "console/formatted_numbers.h"
#include "console/numeric.h"
#include "support/expected_ending.h"

namespace dipcalc {
namespace {

// Entries are typed decimals, stored by the store rule like the entry does.
float entry(double typed) { return single_from_double(typed).value; }

// The braces fill DipoleEntries by position, so its members must stay in the order A, B, D, F.
DipoleEntries entries(double A, double B, double D, double F) {
    return {entry(A), entry(B), entry(D), entry(F)};
}

// Nine significant digits tell any two different singles apart, so comparing the text is as strict
// as comparing the values, and a failure prints readable numbers.
std::string nine_digits(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

TEST(LoadingCoilInductance, WorkedExampleStoresEveryStepAsASingle) {
    const LoadingCoilSteps steps = loading_coil_inductance(entries(50, 10, 0.0641, 7.15), {});
    const char* expected[18] = {nullptr,       "8979.72266",  "9.10272408",  "0.694444418",
                                "-0.517746925", "-4.71290731", "-0.207367927", "5615.2251",
                                "8.63323689",  "178.75",      "107.25",      "0.458333343",
                                "-6.81965733", "-0.454643816", "0.247275889", "3.14159274",
                                "0.0343100056", "7.20710707"};
    // Steps count from 1; the null at index 0 only keeps the table aligned with t. The last entry
    // is t14 / t16: 0.247275889 / 0.0343100056 = 7.20710707.
    for (int i = 1; i <= 17; ++i) EXPECT_EQ(nine_digits(steps.t[i]), expected[i]) << "t" << i;
}

struct InductanceCase {
    const char* name;
    double A, B, D, F;
    float L;
    const char* shown;  // in the dipole screen's "#####.##" field
};

class LoadingCoilResult : public ::testing::TestWithParam<InductanceCase> {};

TEST_P(LoadingCoilResult, MatchesTheStepByStepValue) {
    const auto& c = GetParam();
    const float L = loading_coil_inductance(entries(c.A, c.B, c.D, c.F), {}).L();
    // Exact equality is intended: a tolerance would hide a step evaluated in higher precision.
    EXPECT_EQ(L, c.L);
    EXPECT_EQ(format_number(5, 2, L), c.shown);
}

// The lambda makes each case's name part of the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingCoilResult,
    ::testing::Values(InductanceCase{"worked_example", 50, 10, 0.0641, 7.15, 7.20710707f, "    7.21"},
                    InductanceCase{"second_example", 60, 15, 0.08, 7.2, 2.61454153f, "    2.61"},
                    InductanceCase{"coils_at_the_centre", 40, 0, 0.1, 14.2, -1.48133099f,
                                   "   -1.48"},
                    // A double-precision evaluation without the stores gives 270.675014,
                    // which would show as 270.68.
                    InductanceCase{"per_step_rounding_decides", 30, 12, 0.05, 3.6,
                                   270.67498779296875f, "  270.67"}),
    [](const auto& info) { return std::string(info.param.name); });

// With B = 0, t3 is 1 and the factor t4 is 0, which clears the first term through t6. What remains
// is subtracted, hence the negative inductance for the same entries in the table above.
TEST(LoadingCoilInductance, CentredCoilsLeaveOnlyTheSecondTerm) {
    const LoadingCoilSteps steps = loading_coil_inductance(entries(40, 0, 0.1, 14.2), {});
    EXPECT_EQ(steps.t[3], 1.0f);
    EXPECT_EQ(steps.t[4], 0.0f);
    EXPECT_EQ(steps.t[5], 0.0f);
    EXPECT_EQ(steps.t[6], 0.0f);
}

// The step number is both the expected site offset and the expected poll count, because one poll
// precedes each step, including the failing one.
struct FailureCase {
    const char* name;
    double A, B, D, F;
    ErrorNumber error;
    std::uint16_t step;
};

class LoadingCoilFailure : public ::testing::TestWithParam<FailureCase> {};

// The failing step raises its error at its own site; the poll ran before it
// and before no later step.
TEST_P(LoadingCoilFailure, EndsAtTheFailingStep) {
    const auto& c = GetParam();
    int polls = 0;
    const ProgramEnding ending =
        testing::expected_ending([&] { loading_coil_inductance(entries(c.A, c.B, c.D, c.F), [&] { ++polls; }); });
    EXPECT_EQ(ending.kind, EndingKind::run_time_error);
    EXPECT_EQ(ending.number, c.error);
    EXPECT_EQ(ending.site, (ErrorSite{loading_coil_segment, c.step}));
    EXPECT_EQ(polls, c.step);
}

// With F = 2 and B = 117, D = 1 gives t1 = 24 * 4.5 / 1 - 1 = 107, so step 6 divides a nonzero
// value by 0. D = 54 gives t1 = 1, whose logarithm is 0, and 0 / 0 is reported as overflow
// instead. For A = 20 and B = 10 the half length minus B is 0, so step 8 takes the logarithm of
// -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingCoilFailure,
    ::testing::Values(
        // 234 / F - B is exactly 0 while step 2, built with 243, passes.
        FailureCase{"step6_divisor_zero", 50, 117, 1, 2, ErrorNumber::division_by_zero, 6},
        FailureCase{"step6_zero_by_zero", 50, 117, 54, 2, ErrorNumber::overflow, 6},
        FailureCase{"half_length_at_the_coil", 20, 10, 0.1, 7, ErrorNumber::illegal_function_call, 8},
        FailureCase{"coil_beyond_243_over_F", 100, 40, 0.1, 7.2, ErrorNumber::illegal_function_call,
                    2},
        FailureCase{"t1_too_large", 60, 15, 1e-10, 1e-30, ErrorNumber::overflow, 1},
        FailureCase{"t9_too_large", 1e20, -1, 1, 1e20, ErrorNumber::overflow, 9},
        // F^2 pi^2 68 / 1000000 stores as 0.
        FailureCase{"t16_zero", 50, 10, 1, 1e-22, ErrorNumber::division_by_zero, 17}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadingCoilInductance, PollsBeforeEachOfTheSeventeenSteps) {
    int polls = 0;
    loading_coil_inductance(entries(50, 10, 0.0641, 7.15), [&] { ++polls; });
    EXPECT_EQ(polls, 17);
}

TEST(LoadingCoilInductance, ABreakAtThePollStopsBeforeTheNextStep) {
    int polls = 0;
    // Entries that would fail at step 2: the break before step 2 wins.
    const ProgramEnding ending = testing::expected_ending([&] {
        loading_coil_inductance(entries(100, 40, 0.1, 7.2), [&] {
            // The second poll comes after step 1 and before step 2, which would fail because 243 /
            // 7.2 = 33.75 is less than B = 40.
            if (++polls == 2) break_end();
        });
    });
    EXPECT_EQ(ending.kind, EndingKind::break_key);
    EXPECT_EQ(polls, 2);
}

}  // namespace
}  // namespace dipcalc
