#include "console/extended.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "console/numeric.h"

namespace dipcalc {
namespace {

const Extended zero(0.0f);
const Extended minus_zero(-0.0f);
const Extended one(1.0f);
const Extended two(2.0f);
// Near the top of the format: squaring it overflows.
const Extended huge = Extended::from_parts(false, 1, 16000);
const Extended tiny = Extended::from_parts(false, 1, -16000);

struct ConditionCase {
    const char* name;
    Extended result;
    ErrorNumber error;
};

TEST(Extended, ArithmeticConditionsAreErrors) {
    const ConditionCase cases[] = {
        {"1 / 0", one / zero, ErrorNumber::division_by_zero},
        {"-1 / 0", (zero - one) / zero, ErrorNumber::division_by_zero},
        {"1 / -0", one / minus_zero, ErrorNumber::division_by_zero},
        {"0 / 0", zero / zero, ErrorNumber::overflow},
        {"-0 / 0", minus_zero / zero, ErrorNumber::overflow},
        {"0 / -0", zero / minus_zero, ErrorNumber::overflow},
        {"huge * huge", huge * huge, ErrorNumber::overflow},
        {"-huge * huge", (-huge) * huge, ErrorNumber::overflow},
        {"huge / tiny", huge / tiny, ErrorNumber::overflow},
        {"tiny * tiny underflows silently", tiny * tiny, ErrorNumber::none},
        {"ln 0", natural_log(zero), ErrorNumber::illegal_function_call},
        {"ln -0", natural_log(minus_zero), ErrorNumber::illegal_function_call},
        {"ln -1", natural_log(-one), ErrorNumber::illegal_function_call},
        {"ln of the smallest subnormal single", natural_log(Extended(1.4E-45f)),
         ErrorNumber::none},
        {"sqrt of -tiny", square_root(-tiny), ErrorNumber::illegal_function_call},
        {"sqrt -1", square_root(-one), ErrorNumber::illegal_function_call},
        {"sqrt -0", square_root(minus_zero), ErrorNumber::none},
        // The first error of an evaluation stays; later operations keep it.
        {"left error wins", (one / zero) + (zero / zero), ErrorNumber::division_by_zero},
        {"right error when the left is fine", one + (zero / zero), ErrorNumber::overflow},
        {"error survives a product with zero", (one / zero) * zero, ErrorNumber::division_by_zero},
        {"error survives a logarithm", natural_log(zero / zero), ErrorNumber::overflow},
        {"error survives floor and sqrt", floor_value(square_root(-one)),
         ErrorNumber::illegal_function_call},
        {"error divided by zero keeps its own", natural_log(zero) / zero,
         ErrorNumber::illegal_function_call},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.error(), c.error) << c.name;
        if (c.error != ErrorNumber::none) {
            EXPECT_TRUE(c.result.is_zero()) << c.name;
        }
    }
}

struct ValueCase {
    const char* name;
    Extended result;
    Extended::Parts parts;  // sign, significand with its top bit set, exponent of its lowest bit
};

constexpr std::uint64_t top = 1ull << 63;

TEST(Extended, OperationsRoundToSixtyFourBits) {
    const Extended third = one / Extended(3.0f);
    const Extended single_step = Extended(1.0f + 0x1p-23f);
    const ValueCase cases[] = {
        // Within one step nothing is rounded to a single: the product of two
        // singles is exact.
        {"(1 + 2^-23)^2 exactly", single_step * single_step,
         {false, top | (1ull << 41) | (1ull << 17), -63}},
        {"1/3", third, {false, 0xAAAAAAAAAAAAAAABull, -65}},
        {"1 + 2^-64 ties to even 1", one + Extended::from_parts(false, 1, -64), {false, top, -63}},
        {"1 + 3 * 2^-64 ties to even", one + Extended::from_parts(false, 3, -64),
         {false, top | 2, -63}},
        {"ln 1 is 0", natural_log(one), {false, 0, 0}},
        {"ln 2", natural_log(two), {false, 0xB17217F7D1CF79ACull, -64}},
        {"ln 10", natural_log(Extended(10.0f)), {false, 0x935D8DDDAAA8AC17ull, -62}},
        {"ln 0.5", natural_log(Extended(0.5f)), {true, 0xB17217F7D1CF79ACull, -64}},
        {"sqrt 2", square_root(two), {false, 0xB504F333F9DE6484ull, -63}},
        {"sqrt 0", square_root(zero), {false, 0, 0}},
        {"sqrt -0 is -0", square_root(minus_zero), {true, 0, 0}},
        {"sqrt 9", square_root(Extended(9.0f)), {false, 3ull << 62, -62}},
        {"floor -0.5", floor_value(Extended(-0.5f)), {true, top, -63}},
        {"floor 2.999", floor_value(Extended(2.999f)), {false, 2ull << 62, -62}},
        {"floor 12.999999", floor_value(Extended(12.999999f)), {false, 12ull << 60, -60}},
        {"floor -3", floor_value(Extended(-3.0f)), {true, 3ull << 62, -62}},
        {"power -3 squared", power(Extended(-3.0f), 2), {false, 9ull << 60, -60}},
        {"power 0 squared", power(zero, 2), {false, 0, 0}},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.result.failed()) << c.name;
        const Extended::Parts p = c.result.parts();
        EXPECT_EQ(p.negative, c.parts.negative) << c.name;
        EXPECT_EQ(p.significand, c.parts.significand) << c.name << std::hex << " " << p.significand;
        if (c.parts.significand != 0) {
            EXPECT_EQ(p.exponent, c.parts.exponent) << c.name;
        }
    }
}

TEST(Extended, ComparesValuesWithBothZerosEqual) {
    EXPECT_TRUE(zero == minus_zero);
    EXPECT_TRUE(minus_zero.is_negative());
    EXPECT_FALSE(zero.is_negative());
    EXPECT_TRUE(one < two);
    EXPECT_TRUE(-two < -one);
    EXPECT_TRUE(two >= two);
    EXPECT_FALSE(tiny <= zero);
}

TEST(Extended, ConvertsExactlyAndRoundsOnceOut) {
    EXPECT_EQ(Extended(0.1).to_double(), 0.1);
    EXPECT_EQ(Extended(0.1f).to_float(), 0.1f);
    EXPECT_EQ(Extended::from_integer(123456789012345678ull).parts().significand,
              123456789012345678ull << 7);
    EXPECT_EQ(Extended::from_decimal("1", 5000, false).error(), ErrorNumber::overflow);
    EXPECT_TRUE(Extended::from_decimal("1", -5000, false).is_zero());
    EXPECT_TRUE(Extended::from_decimal("", 0, true).is_negative());
}

}  // namespace
}  // namespace dipcalc
