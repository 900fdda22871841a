/*
 * Checks the close-wound coil formula step by step in single precision. Entries are narrowed to
 * singles first, then close_wound_coil runs with a callback that it calls before each step, and
 * the tests compare stored values exactly, without a tolerance. Failures are caught as program
 * endings, where the number of callbacks must agree with the step named in the error.
 */
#include "calculator/close_wound_coil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/formatted_numbers.h"
#include "console/numeric.h"
#include "support/expected_ending.h"

namespace dipcalc {
namespace {

// Narrows a typed number to a single before the formula sees it: 64.1 has no exact single, and the
// expected digits below depend on that rounding.
float entry(double typed) { return single_from_double(typed).value; }

CoilEntries entries(double wire, double form, double inductance) {
    return {entry(wire), entry(form), entry(inductance)};
}

// Nine significant digits are enough to tell any two different singles apart, so comparing the
// texts is as strict as comparing the values.
std::string nine_digits(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The lengths follow from the rounded turns, not from 21.704: 21.70 times 0.0641 is 1.39097 inches
// of winding, and 21.70 turns of radius 1 take 136.345 inches of wire, or 11.362 feet. Rounding
// later in the sequence would change them.
TEST(CloseWoundCoil, WorkedExampleStoresEveryStepAsASingle) {
    const CoilDesign d = close_wound_coil(entries(64.1, 2, 20), {});
    EXPECT_EQ(nine_digits(d.wire_inches), "0.0640999973");
    EXPECT_EQ(nine_digits(d.form_radius), "1");
    EXPECT_EQ(nine_digits(d.disc_a), "164.352386");
    EXPECT_EQ(nine_digits(d.disc_b), "771.279968");
    EXPECT_EQ(nine_digits(d.disc_root), "30.5881081");
    EXPECT_EQ(nine_digits(d.unrounded_turns), "21.7040539");
    EXPECT_EQ(nine_digits(d.turns), "21.7000008");
    EXPECT_EQ(nine_digits(d.coil_length), "1.39096999");
    EXPECT_EQ(nine_digits(d.pi_copy), "3.14159274");
    EXPECT_EQ(nine_digits(d.wire_length_in), "136.345123");
    EXPECT_EQ(nine_digits(d.wire_length_ft), "11.3620939");
}

struct DesignCase {
    const char* name;
    double wire, form, inductance;
    float unrounded_turns, turns, wire_length_in, wire_length_ft, coil_length;
    const char* shown[4];  // turns "####.##", inches "####.##", feet and winding "###.##"
};

class CloseWoundCoilResult : public ::testing::TestWithParam<DesignCase> {};

TEST_P(CloseWoundCoilResult, GivesTheScreensFourResults) {
    const auto& c = GetParam();
    const CoilDesign d = close_wound_coil(entries(c.wire, c.form, c.inductance), {});
    EXPECT_EQ(d.unrounded_turns, c.unrounded_turns);
    EXPECT_EQ(d.turns, c.turns);
    EXPECT_EQ(d.wire_length_in, c.wire_length_in);
    EXPECT_EQ(d.wire_length_ft, c.wire_length_ft);
    EXPECT_EQ(d.coil_length, c.coil_length);
    // The first argument counts the places before the point, sign included, so (4, 2) fills seven
    // columns and (3, 2) six. The leading blanks in the expected texts are part of the result.
    EXPECT_EQ(format_number(4, 2, d.turns), c.shown[0]);
    EXPECT_EQ(format_number(4, 2, d.wire_length_in), c.shown[1]);
    EXPECT_EQ(format_number(3, 2, d.wire_length_ft), c.shown[2]);
    EXPECT_EQ(format_number(3, 2, d.coil_length), c.shown[3]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseWoundCoilResult,
    ::testing::Values(
        DesignCase{"worked_example", 64.1, 2, 20, 21.7040539f, 21.7000008f, 136.345123f,
                   11.3620939f, 1.39096999f, {"  21.70", " 136.35", " 11.36", "  1.39"}},
        DesignCase{"second_example", 40.3, 1.5, 10, 15.4142447f, 15.4099998f, 72.6179123f,
                   6.05149269f, 0.621022999f, {"  15.41", "  72.62", "  6.05", "  0.62"}},
        DesignCase{"no_inductance", 64.1, 2, 0, 0, 0, 0, 0, 0,
                   {"   0.00", "   0.00", "  0.00", "  0.00"}},
        // A negative inductance of large size passes the square root.
        DesignCase{"large_negative_inductance", 64.1, 2, -1000, -15.4110889f, -15.4099998f,
                   -96.8238907f, -8.06865788f, -0.987780929f,
                   {" -15.41", " -96.82", " -8.07", " -0.99"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    double wire, form, inductance;
    ErrorNumber error;
    // The number of the step that fails, counted from 1. As the callback comes before the step, it
    // is also the number of calls made by then.
    std::uint16_t step;
};

class CloseWoundCoilFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CloseWoundCoilFailure, EndsAtTheFailingStep) {
    const auto& c = GetParam();
    int polls = 0;
    const ProgramEnding ending =
        testing::expected_ending([&] { close_wound_coil(entries(c.wire, c.form, c.inductance), [&] { ++polls; }); });
    EXPECT_EQ(ending.kind, EndingKind::run_time_error);
    EXPECT_EQ(ending.number, c.error);
    EXPECT_EQ(ending.site, (ErrorSite{close_wound_coil_segment, c.step}));
    EXPECT_EQ(polls, c.step);
}

// An inductance of -1 makes the sum under the root negative, about 0.41 - 38.56, so step 5 fails.
// At -1000 the squared term wins, about 410881 - 38564, and the root exists. With no form, step 6
// divides by zero: 0 divided by 0 is reported as an overflow, any other dividend as a division by
// zero. A tiny form has a divisor above zero, but the quotient is too large for a single.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseWoundCoilFailure,
    ::testing::Values(
        FailureCase{"negative_discriminant", 64.1, 2, -1, ErrorNumber::illegal_function_call, 5},
        FailureCase{"no_form", 64.1, 0, 20, ErrorNumber::division_by_zero, 6},
        FailureCase{"no_form_no_inductance", 64.1, 0, 0, ErrorNumber::overflow, 6},
        FailureCase{"tiny_form", 64.1, 1e-20, 20, ErrorNumber::overflow, 6},
        FailureCase{"disc_a_too_large", 64.1, 2, 1e30, ErrorNumber::overflow, 3},
        FailureCase{"disc_b_too_large", 1, 1e12, 1e10, ErrorNumber::overflow, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloseWoundCoil, PollsBeforeEachOfTheElevenSteps) {
    int polls = 0;
    close_wound_coil(entries(64.1, 2, 20), [&] { ++polls; });
    EXPECT_EQ(polls, 11);
}

// What counts is the value the single really holds: 2.675f is about 2.67499995, below the half,
// and so gives 2.67. The comparison takes -0.0 and 0.0 as equal, so the last case does not check
// the sign of zero.
TEST(CloseWoundCoil, StepSevenRoundsHalvesOfTheStoredSingleUp) {
    struct Case {
        float turns;
        double rounded;
    };
    const Case cases[] = {
        {0.125f, 0.13},  {-0.125f, -0.12},  // exact halves go towards plus infinity
        {1.235f, 1.24},  {-1.235f, -1.24},  // 1.2350000143...: above the half
        {2.675f, 2.67},  {21.7040539f, 21.70}, {-0.0049f, -0.0},
    };
    for (const auto& c : cases) {
        const SingleResult stored = single_from_extended(round_to_hundredths(Extended(c.turns)));
        EXPECT_EQ(stored.value, entry(c.rounded)) << c.turns;
    }
}

}  // namespace
}  // namespace dipcalc
