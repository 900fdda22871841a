#include "calculator/loading_coil_inductance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "console/numeric.h"

namespace dipcalc {
namespace {

// Entries are typed decimals, stored by the store rule like the entry does.
float entry(double typed) { return single_from_double(typed).value; }

DipoleEntries entries(double A, double B, double D, double F) {
    return {entry(A), entry(B), entry(D), entry(F)};
}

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
    for (int i = 1; i <= 17; ++i) EXPECT_EQ(nine_digits(steps.t[i]), expected[i]) << "t" << i;
}

struct InductanceCase {
    const char* name;
    double A, B, D, F;
    float L;
};

class LoadingCoilResult : public testing::TestWithParam<InductanceCase> {};

TEST_P(LoadingCoilResult, MatchesTheStepByStepValue) {
    const auto& c = GetParam();
    EXPECT_EQ(loading_coil_inductance(entries(c.A, c.B, c.D, c.F), {}).L(), c.L);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingCoilResult,
    testing::Values(InductanceCase{"worked_example", 50, 10, 0.0641, 7.15, 7.20710707f},
                    InductanceCase{"second_example", 60, 15, 0.08, 7.2, 2.61454153f},
                    InductanceCase{"coils_at_the_centre", 40, 0, 0.1, 14.2, -1.48133099f},
                    // A double-precision evaluation without the stores gives 270.675014.
                    InductanceCase{"per_step_rounding_decides", 30, 12, 0.05, 3.6,
                                   270.67498779296875f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc
