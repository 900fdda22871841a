/*
 * Checks the numeric conversions at the values where rounding or range changes the answer: double
 * and Extended to single, single to a 16-bit integer, and decimal digits to double, with the test
 * for zero beside them. The conversions hand an error back in their result; store_single instead
 * ends the program with it, at the site it was given.
 */
#include "console/numeric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/expected_ending.h"

namespace dipcalc {
namespace {

// Comparing bits tells -0.0 from 0.0, which == takes as equal, and so lets a row check the sign of
// a stored zero.
std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

struct StoreCase {
    double value;
    // Compared only when error is none; the 0 in the overflow rows is a filler.
    std::uint32_t stored_bits;
    ErrorNumber error;
};

TEST(StoreRule, RoundsADoubleOnceToASingle) {
    // A tie here would go to the even neighbour, 2^128, which a single cannot hold, so the
    // midpoint itself overflows. The next double towards zero is nearer to FLT_MAX and stores as
    // 0x7F7FFFFF.
    const double midpoint = 3.4028235677973366E+38;  // halfway between FLT_MAX and 2^128
    const StoreCase cases[] = {
        {3.5E+38, 0, ErrorNumber::overflow},
        {-3.5E+38, 0, ErrorNumber::overflow},
        {3.4028235E+38, 0x7F7FFFFF, ErrorNumber::none},
        {midpoint, 0, ErrorNumber::overflow},
        {-midpoint, 0, ErrorNumber::overflow},
        {std::nextafter(midpoint, 0.0), 0x7F7FFFFF, ErrorNumber::none},
        {-std::nextafter(midpoint, 0.0), 0xFF7FFFFF, ErrorNumber::none},
        {1E+300, 0, ErrorNumber::overflow},
        {1E-40, 0x000116C2, ErrorNumber::none},  // the nearest subnormal, 9.99995E-41
        {1E-46, 0x00000000, ErrorNumber::none},
        {-1E-46, 0x80000000, ErrorNumber::none},  // a zero of the same sign
        {std::ldexp(1.0, -150), 0x00000000, ErrorNumber::none},  // a tie goes to the even zero
        {std::ldexp(1.5, -150), 0x00000001, ErrorNumber::none},
        {std::ldexp(3.0, -150), 0x00000002, ErrorNumber::none},  // 1.5 ulp: tie to even 2
        {0.1, 0x3DCCCCCD, ErrorNumber::none},
        {1.0 + std::ldexp(1.0, -24), 0x3F800000, ErrorNumber::none},  // tie to even, down
        {1.0 + std::ldexp(3.0, -24), 0x3F800002, ErrorNumber::none},  // tie to even, up
        {-0.0, 0x80000000, ErrorNumber::none},
    };
    for (const auto& c : cases) {
        const SingleResult stored = single_from_double(c.value);
        EXPECT_EQ(stored.error, c.error) << c.value;
        if (c.error == ErrorNumber::none) {
            EXPECT_EQ(bits(stored.value), c.stored_bits) << c.value;
        }
    }
}

TEST(StoreRule, RoundsTheExtendedValueOnceNotThroughADouble) {
    // 1 + 2^-24 + 2^-60: through a double it would become the tie 1 + 2^-24
    // and then round to even, 1.
    const Extended x = Extended::from_parts(false, (1ull << 63) | (1ull << 39) | (1ull << 3), -63);
    // The significand counts in units of 2^-63, so its bits 63, 39 and 3 are worth 1, 2^-24 and
    // 2^-60. The last one lifts the value above the tie, and the result is the single next above
    // 1.
    EXPECT_EQ(bits(single_from_extended(x).value), 0x3F800001u);
    // The midpoint (2^25 - 1) * 2^103 fails; one unit below it in extended
    // precision still stores the largest single.
    const Extended midpoint = Extended::from_parts(false, 0xFFFFFF8000000000ull, 64);
    // The significand is 25 one bits followed by 39 zeros, that is (2^25 - 1) * 2^39, and the
    // exponent 64 makes it (2^25 - 1) * 2^103.
    EXPECT_EQ(single_from_extended(midpoint).error, ErrorNumber::overflow);
    // This value is negative, so the expected pattern is that of FLT_MAX with the sign bit set,
    // 0xFF7FFFFF.
    const Extended below = Extended::from_parts(true, 0xFFFFFF7FFFFFFFFFull, 64);
    EXPECT_EQ(single_from_extended(below).error, ErrorNumber::none);
    EXPECT_EQ(bits(single_from_extended(below).value), 0xFF7FFFFFu);
}

TEST(StoreRule, AnErrorOfTheEvaluationIsTheStoresError) {
    // The error travels inside the Extended value: dividing by zero does not end the program by
    // itself, and the error comes out when the value is turned into a single.
    const Extended zero(0.0f), one(1.0f);
    EXPECT_EQ(single_from_extended(one / zero).error, ErrorNumber::division_by_zero);
    // Zero divided by zero is told apart from one divided by zero: it reports overflow, not
    // division_by_zero.
    EXPECT_EQ(single_from_extended(zero / zero).error, ErrorNumber::overflow);
    EXPECT_EQ(single_from_extended(natural_log(zero)).error, ErrorNumber::illegal_function_call);
    const ProgramEnding ending = testing::expected_ending([&] { store_single(one / zero, ErrorSite{0x1234, 0x0056}); });
    EXPECT_EQ(ending.kind, EndingKind::run_time_error);
    EXPECT_EQ(ending.number, ErrorNumber::division_by_zero);
    EXPECT_EQ(ending.site, (ErrorSite{0x1234, 0x0056}));
}

struct IntegerCase {
    float x;
    // Compared only when error is none.
    std::int16_t value;
    ErrorNumber error;
};

TEST(RoundToInteger, TiesGoToEvenAndTheRangeIsSixteenBits) {
    // The range applies to the rounded value, not to x. So -32768.5 goes to the even -32768 and
    // fits, while -32768.51171875 goes to -32769 and overflows; 32767.5 goes to the even 32768,
    // one past the top, and overflows too.
    const IntegerCase cases[] = {
        {0.5f, 0, ErrorNumber::none},
        {1.5f, 2, ErrorNumber::none},
        {2.5f, 2, ErrorNumber::none},
        {3.5f, 4, ErrorNumber::none},
        {-0.5f, 0, ErrorNumber::none},
        {-1.5f, -2, ErrorNumber::none},
        {-2.5f, -2, ErrorNumber::none},
        {-0.0f, 0, ErrorNumber::none},
        {2.4999998f, 2, ErrorNumber::none},
        {32767.490234375f, 32767, ErrorNumber::none},
        {32767.5f, 0, ErrorNumber::overflow},
        {-32768.5f, -32768, ErrorNumber::none},
        {-32768.51171875f, 0, ErrorNumber::overflow},
        {1E+10f, 0, ErrorNumber::overflow},
        {-FLT_MAX, 0, ErrorNumber::overflow},
    };
    for (const auto& c : cases) {
        const IntegerResult r = round_to_integer(c.x);
        EXPECT_EQ(r.error, c.error) << c.x;
        if (c.error == ErrorNumber::none) {
            EXPECT_EQ(r.value, c.value) << c.x;
        }
    }
}

TEST(IsZero, OnlyBothZerosAreZero) {
    EXPECT_TRUE(is_zero(0.0f));
    EXPECT_TRUE(is_zero(-0.0f));
    // 1.4E-45f is the smallest subnormal single, so a test for zero with a tolerance, or one that
    // flushes subnormals, would fail here.
    EXPECT_FALSE(is_zero(1.4E-45f));
    EXPECT_FALSE(is_zero(-1.4E-45f));
    EXPECT_FALSE(is_zero(1.0f));
}

struct DecimalCase {
    const char* digits;
    // The value is the digits, read as a whole number, times ten to this power: "125" with -2 and
    // the negative flag is -1.25.
    int exponent10;
    bool negative;
    double value;
    // Set also for 17976931348623157E292, which rounds to DBL_MAX without passing it; the double
    // below is the largest that does not count as overflow.
    bool overflow;
};

TEST(DecimalToDouble, FormsTheValueInExtendedThenRoundsToDouble) {
    const DecimalCase cases[] = {
        {"5", -1, false, 0.5, false},
        {"125", -2, true, -1.25, false},
        {"0", 0, false, 0.0, false},
        {"000123", 0, false, 123.0, false},
        {"641", -4, false, 0.0641, false},
        {"123456789012345678", 0, false, 123456789012345678.0, false},
        {"1", 308, false, 1E308, false},
        {"17976931348623156", 292, false, 1.7976931348623155E+308, false},
        {"17976931348623157", 292, false, DBL_MAX, true},  // rounds to the largest double
        {"1", 309, false, DBL_MAX, true},
        {"1", 309, true, -DBL_MAX, true},
        {"999999999999999999", 314, false, DBL_MAX, true},
        {"5", -324, false, std::ldexp(1.0, -1074), false},  // the smallest subnormal double
        {"1", -346, false, 0.0, false},
        // In extended precision these land on a tie between two doubles and
        // then go to the even one; a direct rounding to double would give
        // 1149677.9560337199 and 4.6653226917254522E+24.
        {"114967795603371982", -11, false, 1149677.9560337197, false},
        {"466532269172545190", 7, false, 4.6653226917254516E+24, false},
    };
    for (const auto& c : cases) {
        const DoubleResult r = decimal_to_double(c.digits, c.exponent10, c.negative);
        EXPECT_EQ(r.overflow, c.overflow) << c.digits << "E" << c.exponent10;
        // Unlike in the tables above, the value is checked on overflow too: it must be DBL_MAX
        // with the sign of the input, so "1" with 309 and the negative flag gives -DBL_MAX.
        EXPECT_EQ(r.value, c.value) << c.digits << "E" << c.exponent10;
    }
}

}  // namespace
}  // namespace dipcalc
