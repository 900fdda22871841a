/*
 * Checks Extended, a binary floating-point value with a 64-bit significand that carries its error
 * inside it, so a failed operation returns a value instead of throwing. The tables hold results
 * computed while they are built, and the loops compare them by error number or by parts: sign,
 * significand and exponent. Other tests narrow values to double and float and compare the bits.
 * Together they pin down rounding to nearest with ties to even, done once per operation, and the
 * behaviour at both ends of the range.
 */
#include "numerics/extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "numerics/bit_cast.h"
#include "console/numeric.h"

namespace dipcalc {
namespace {

const Extended zero(0.0f);
// The literal has to be a floating one, since an integer has no negative zero. The two zeros
// compare equal but differ in sign, which several results below depend on.
const Extended minus_zero(-0.0f);
const Extended one(1.0f);
const Extended two(2.0f);
// Near the top of the format: squaring it overflows.
const Extended huge = Extended::from_parts(false, 1, 16000);
// from_parts takes sign, significand and exponent, so this is 2^-16000. Its square, 2^-32000, lies
// far below the smallest subnormal 2^-16445 and becomes zero without an error, while huge / tiny
// is 2^32000 and overflows.
const Extended tiny = Extended::from_parts(false, 1, -16000);

struct ConditionCase {
    const char* name;
    Extended result;
    ErrorNumber error;
};

// Zero divided by zero is reported as overflow, not as division by zero, whatever the signs; only
// a nonzero dividend gives the latter. When both operands have failed, the left one's error is
// kept.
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
            // A failed value also reads as zero, so a caller that looks at the value without
            // asking for the error would take it for a real 0.
            EXPECT_TRUE(c.result.is_zero()) << c.name;
        }
    }
}

// The value is significand * 2^exponent. With the top bit set, 1 is 2^63 * 2^-63 and is written
// {false, top, -63}.
struct ValueCase {
    const char* name;
    Extended result;
    Extended::Parts parts;  // sign, significand with its top bit set, exponent of its lowest bit
};

constexpr std::uint64_t top = 1ull << 63;

// Near 1 one unit is 2^-63. Adding 2^-64 is half a unit, and the tie goes to the even significand,
// top. Adding 3 * 2^-64 is one and a half units, halfway between top | 1 and top | 2, and the even
// one is top | 2. The exact square is 1 + 2^-22 + 2^-46, which sets bits 63, 41 and 17.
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
        // ASSERT leaves the whole test at the first failed value, so later cases do not run; the
        // EXPECT lines below only record a mismatch and go on.
        ASSERT_FALSE(c.result.failed()) << c.name;
        const Extended::Parts p = c.result.parts();
        EXPECT_EQ(p.negative, c.parts.negative) << c.name;
        EXPECT_EQ(p.significand, c.parts.significand) << c.name << std::hex << " " << p.significand;
        // A zero has no top bit to fix its exponent, so only its sign and significand are
        // compared.
        if (c.parts.significand != 0) {
            EXPECT_EQ(p.exponent, c.parts.exponent) << c.name;
        }
    }
}

// The edges of the format, as sign, significand and exponent of its lowest bit.
const Extended largest = Extended::from_parts(false, ~0ull, Extended::max_exponent);
const Extended smallest = Extended::from_parts(false, 1, Extended::min_exponent);  // 2^-16445
// With the exponent at its minimum this is the last value that still has its top bit set; anything
// smaller is subnormal and has fewer significant bits.
const Extended smallest_normal = Extended::from_parts(false, top, Extended::min_exponent);  // 2^-16382

TEST(Extended, RoundsOnceAtTheEdgesOfTheFormat) {
    // The first member is the high half, so {1, 1} is 2^64 + 1. At that size one unit is 2: the
    // value lies halfway between 2^64 and 2^64 + 2 and goes to the first, whose significand is
    // even.
    const Unsigned128 two_to_64_plus_1{1, 1};
    const Unsigned128 two_to_64_plus_3{1, 3};
    // The parts of a subnormal are shown shifted up until the top bit is set, so their exponent
    // falls below min_exponent: the smallest is top with min_exponent - 63. Its unit does not
    // shrink, though, so 1.5 of it ties to 2 and half of it ties to 0. Just below 1 the unit is
    // 2^-64: taking off 2^-65 is a tie that returns to 1, while 5 * 2^-66 is 1.25 units and gives
    // 1 - 2^-64.
    const ValueCase cases[] = {
        // 65 significant bits: the 65th decides, ties to even.
        {"2^64 + 1 ties down to even", Extended::from_parts(false, two_to_64_plus_1, 0), {false, top, 1}},
        {"2^64 + 3 ties up to even", Extended::from_parts(false, two_to_64_plus_3, 0), {false, top | 2, 1}},
        {"2^63 + 1/2 ties to even", Extended::from_decimal("92233720368547758085", -1, false), {false, top, 0}},
        {"2^63 + 3/2 ties to even", Extended::from_decimal("92233720368547758095", -1, false),
         {false, top | 2, 0}},
        {"2^64 + 1 typed", Extended::from_decimal("18446744073709551617", 0, false), {false, top, 1}},
        {"2^64 + 3 typed", Extended::from_decimal("18446744073709551619", 0, true), {true, top | 2, 1}},
        // The top of the range.
        {"the largest value", largest, {false, ~0ull, Extended::max_exponent}},
        {"largest - a quarter unit stays", largest - Extended::from_parts(false, 1, Extended::max_exponent - 2),
         {false, ~0ull, Extended::max_exponent}},
        {"a typed value just below the largest",
         Extended::from_decimal("118973149535723176", 4915, false),
         {false, 0xFFFFFFFFFFFFFFB1ull, Extended::max_exponent}},
        // Subnormal values: the lowest bit stays at 2^-16445.
        {"the smallest subnormal", smallest, {false, top, Extended::min_exponent - 63}},
        {"smallest * 1.5 ties to 2 * smallest", smallest * Extended(1.5f), {false, top, Extended::min_exponent - 62}},
        {"smallest * 0.75 rounds up to smallest", smallest * Extended(0.75f),
         {false, top, Extended::min_exponent - 63}},
        {"smallest normal - smallest is exact",
         smallest_normal - smallest, {false, ~0ull << 1, Extended::min_exponent - 1}},
        {"(2^63 - 1/2) * 2^-16445 carries into the normal range",
         Extended::from_parts(false, Unsigned128{0, ~0ull}, Extended::min_exponent - 1), smallest_normal.parts()},
        {"4E-4951 rounds to the smallest subnormal", Extended::from_decimal("4", -4951, false),
         {false, top, Extended::min_exponent - 63}},
        {"2E-4951 is above half of it", Extended::from_decimal("2", -4951, false),
         {false, top, Extended::min_exponent - 63}},
        // Zeros: an exact cancellation is +0; -0 stays only where both are -0.
        {"x - x is +0", Extended(-2.5f) - Extended(-2.5f), {false, 0, 0}},
        {"-0 + -0 is -0", minus_zero + minus_zero, {true, 0, 0}},
        {"-0 - +0 is -0", minus_zero - zero, {true, 0, 0}},
        {"+0 + -0 is +0", zero + minus_zero, {false, 0, 0}},
        {"-0 * 5 is -0", minus_zero * Extended(5.0f), {true, 0, 0}},
        {"half the smallest ties to +0", smallest * Extended(0.5f), {false, 0, 0}},
        {"minus half the smallest ties to -0", smallest / Extended(-2.0f), {true, 0, 0}},
        {"1E-4951 underflows to 0", Extended::from_decimal("1", -4951, false), {false, 0, 0}},
        // Far apart operands: the smaller one only rounds.
        {"1 + 2^-65 is 1", one + Extended::from_parts(false, 1, -65), {false, top, -63}},
        {"1 - 2^-65 ties to even 1", one - Extended::from_parts(false, 1, -65), {false, top, -63}},
        {"1 - 5 * 2^-66 is 1 - 2^-64", one - Extended::from_parts(false, 5, -66), {false, ~0ull, -64}},
        {"1 - 2^-200 is 1 - 2^-64 rounded: 1", one - Extended::from_parts(false, 1, -200), {false, top, -63}},
        {"2/3", two / Extended(3.0f), {false, 0xAAAAAAAAAAAAAAABull, -64}},
        {"sqrt of the largest", square_root(largest), {false, ~0ull, 8192 - 64}},
        {"sqrt of the smallest subnormal", square_root(smallest), {false, 0xB504F333F9DE6484ull, -8223 - 63}},
    };
    for (const auto& c : cases) {
        // An underflow to zero must pass here too: it is a rounded result, not an error.
        ASSERT_FALSE(c.result.failed()) << c.name;
        const Extended::Parts p = c.result.parts();
        EXPECT_EQ(p.negative, c.parts.negative) << c.name;
        EXPECT_EQ(p.significand, c.parts.significand) << c.name << std::hex << " " << p.significand;
        if (c.parts.significand != 0) {
            EXPECT_EQ(p.exponent, c.parts.exponent) << c.name;
        }
    }
}

TEST(Extended, OverflowsOnlyPastTheLargestValue) {
    // The lowest bit of the largest value is worth 2^max_exponent, so this is half of it. The sum
    // lies halfway between an odd significand of all ones and 2^64, and the tie goes up to
    // 2^16384, which the format cannot hold.
    const Extended half_unit = Extended::from_parts(false, 1, Extended::max_exponent - 1);
    const ConditionCase cases[] = {
        {"largest + half a unit ties up to 2^16384", largest + half_unit, ErrorNumber::overflow},
        {"-largest - half a unit", -largest - half_unit, ErrorNumber::overflow},
        {"largest * (1 + 2^-63)", largest * (one + Extended::from_parts(false, 1, -63)), ErrorNumber::overflow},
        {"largest * 1", largest * one, ErrorNumber::none},
        {"largest / 0.5", largest / Extended(0.5f), ErrorNumber::overflow},
        {"smallest / largest underflows silently", smallest / largest, ErrorNumber::none},
        {"2^16384 as parts", Extended::from_parts(false, 1, 16384), ErrorNumber::overflow},
        {"a typed value just above the largest", Extended::from_decimal("118973149535723177", 4915, false),
         ErrorNumber::overflow},
    };
    // Only the error is compared, so the cases with no error say nothing here about the value they
    // give.
    for (const auto& c : cases) EXPECT_EQ(c.result.error(), c.error) << c.name;
}

struct NarrowingCase {
    const char* name;
    Extended value;
    double as_double;
    float as_float;
};

// Each narrowing has to start from the 64-bit value. For 1 + 2^-24 + 2^-60, going to float by way
// of double would first lose the 2^-60, and the remaining tie would fall to 1; rounded directly,
// the value is just above halfway and gives 1 + 2^-23. A value too large for the target becomes
// infinity, not an error.
TEST(Extended, RoundsOnceIntoDoubleAndSingle) {
    const double inf = std::numeric_limits<double>::infinity();
    const NarrowingCase cases[] = {
        {"1 + 2^-53 ties to even 1", one + Extended::from_parts(false, 1, -53), 1.0, 1.0f},
        {"1 + 3 * 2^-53 ties up", one + Extended::from_parts(false, 3, -53), 1.0 + 0x1p-51, 1.0f},
        {"1 + 2^-24 + 2^-60 rounds up as a single", one + Extended::from_parts(false, (1ull << 36) + 1, -60),
         1.0 + 0x1p-24, 1.0f + 0x1p-23f},
        {"the smallest subnormal double", Extended::from_parts(false, 1, -1074), 0x1p-1074, 0.0f},
        {"half of it ties to 0", Extended::from_parts(false, 1, -1075), 0.0, 0.0f},
        {"three halves of it tie to 2", Extended::from_parts(false, 3, -1075), 0x1p-1073, 0.0f},
        {"a bit over half of it", Extended::from_parts(false, (1ull << 63) + 1, -1138), 0x1p-1074, 0.0f},
        {"-2^-150 ties to -0 as a single", Extended::from_parts(true, 1, -150), -0x1p-150, -0.0f},
        {"2^-149 * 1.5 ties to 2^-148", Extended::from_parts(false, 3, -150), 0x1.8p-149, 0x1p-148f},
        {"the largest double", Extended(std::numeric_limits<double>::max()),
         std::numeric_limits<double>::max(), std::numeric_limits<float>::infinity()},
        {"the largest double + half a unit ties to infinity",
         Extended(std::numeric_limits<double>::max()) + Extended::from_parts(false, 1, 970), inf,
         std::numeric_limits<float>::infinity()},
        {"the smallest normal single from below carries",
         Extended::from_parts(false, (1ull << 24) - 1, -150), 0x1.fffffep-127, 0x1p-126f},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.value.failed()) << c.name;
        // The bits are compared because == holds -0 and +0 equal, and -2^-150 has to become -0 as
        // a single.
        EXPECT_EQ(bit_cast<std::uint64_t>(c.value.to_double()), bit_cast<std::uint64_t>(c.as_double)) << c.name;
        EXPECT_EQ(bit_cast<std::uint32_t>(c.value.to_float()), bit_cast<std::uint32_t>(c.as_float)) << c.name;
    }
}

TEST(Extended, ConvertsEverySingleAndDoubleExactly) {
    // The list includes both ends of the subnormal range and the smallest normal single, where a
    // conversion changes how it finds the top bit.
    const float singles[] = {0x1p-149f, -0x1p-149f, 0x1.fffffcp-127f, 0x1p-126f, 1.0f, 0.1f,
                             std::numeric_limits<float>::max(), -0.0f};
    for (const float f : singles) EXPECT_EQ(bit_cast<std::uint32_t>(Extended(f).to_float()), bit_cast<std::uint32_t>(f)) << f;
    const double doubles[] = {0x1p-1074, 0x0.fffffffffffffp-1022, 0x1p-1022, 0.1, -1e300,
                              std::numeric_limits<double>::max()};
    for (const double d : doubles) EXPECT_EQ(Extended(d).to_double(), d) << d;
    // Infinity and NaN have no counterpart as values in this format, so both enter as an overflow
    // error.
    EXPECT_EQ(Extended(std::numeric_limits<float>::infinity()).error(), ErrorNumber::overflow);
    EXPECT_EQ(Extended(std::numeric_limits<double>::quiet_NaN()).error(), ErrorNumber::overflow);
}

TEST(Extended, ComparesValuesWithBothZerosEqual) {
    EXPECT_TRUE(zero == minus_zero);
    EXPECT_TRUE(minus_zero.is_negative());
    EXPECT_FALSE(zero.is_negative());
    EXPECT_TRUE(one < two);
    EXPECT_TRUE(-two < -one);
    EXPECT_TRUE(two >= two);
    // A value as small as 2^-16000 still counts as greater than zero; it is not flushed.
    EXPECT_FALSE(tiny <= zero);
}

TEST(Extended, ConvertsExactlyAndRoundsOnceOut) {
    EXPECT_EQ(Extended(0.1).to_double(), 0.1);
    EXPECT_EQ(Extended(0.1f).to_float(), 0.1f);
    // The integer lies between 2^56 and 2^57, so its top bit is bit 56 and has to move up by 7
    // places to reach bit 63.
    EXPECT_EQ(Extended::from_integer(123456789012345678ull).parts().significand,
              123456789012345678ull << 7);
    EXPECT_EQ(Extended::from_decimal("1", 5000, false).error(), ErrorNumber::overflow);
    // Too large an exponent is an error, but too small a one only gives zero. The next line shows
    // that the sign is kept even when there are no digits.
    EXPECT_TRUE(Extended::from_decimal("1", -5000, false).is_zero());
    EXPECT_TRUE(Extended::from_decimal("", 0, true).is_negative());
}

}  // namespace
}  // namespace dipcalc
