/*
 * Checks how numbers typed on the screens come out as text, from a single number up to a whole
 * printed line. Most typed values are first narrowed to single precision by entry, and the
 * expected strings follow the exact value of that single. The first tests call format_number with
 * a count of integer positions and of decimals, and the later ones give print_formatted a template
 * and look at the resulting screen cells and cursor. Between them, the decimal expansion and its
 * rounding are checked on their own, digit by digit.
 */
#include "console/formatted_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "numerics/decimal_expansion.h"
#include "console/numeric.h"
#include "support/screen_recorder.h"
#include "support/scripted_device.h"

namespace dipcalc {
namespace {

using testing::row_text;

// Narrowing comes before formatting because it can change the last digit shown: 2.675 becomes a
// single just below 2.675, so two decimals give 2.67 and not 2.68.
float entry(double typed) { return single_from_double(typed).value; }

// One typed value in the three field shapes the screens use.
struct FieldCase {
    double value;
    const char* five;   // "#####.##"
    const char* four;   // "####.##"
    const char* three;  // "###.##"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FieldCase. A failing case is then named by its value instead of a dump of its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.value; }

class FormatNumber : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FormatNumber, FillsEachFieldShape) {
    const FieldCase& c = GetParam();
    const float v = entry(c.value);
    EXPECT_EQ(format_number(5, 2, v), c.five);
    EXPECT_EQ(format_number(4, 2, v), c.four);
    EXPECT_EQ(format_number(3, 2, v), c.three);
}

// A number too wide for its field gets a leading % and no padding, and the width is judged after
// rounding: 999.996 becomes 1000.00 and overflows three positions. Up to 4 positions over, it is
// shown in full; beyond that it turns exponential, with one integer position kept for the sign. So
// 12345678, with 8 integer digits, is in full for five and four positions but becomes "%
// 12.35E+06" for three.
INSTANTIATE_TEST_SUITE_P(
    FieldShapes, FormatNumber,
    ::testing::Values(
        FieldCase{0, "    0.00", "   0.00", "  0.00"},
        FieldCase{-0.0, "    0.00", "   0.00", "  0.00"},
        FieldCase{0.05, "    0.05", "   0.05", "  0.05"},
        FieldCase{0.125, "    0.13", "   0.13", "  0.13"},
        FieldCase{-0.125, "   -0.13", "  -0.13", " -0.13"},
        FieldCase{2.675, "    2.67", "   2.67", "  2.67"},
        FieldCase{0.005, "    0.00", "   0.00", "  0.00"},
        FieldCase{-0.004, "   -0.00", "  -0.00", " -0.00"},
        FieldCase{-12.5, "  -12.50", " -12.50", "-12.50"},
        FieldCase{100.625, "  100.63", " 100.63", "100.63"},
        FieldCase{-100.625, " -100.63", "-100.63", "%-100.63"},
        FieldCase{123.456, "  123.46", " 123.46", "123.46"},
        FieldCase{999.996, " 1000.00", "1000.00", "%1000.00"},
        FieldCase{12345.67, "12345.67", "%12345.67", "%12345.67"},
        FieldCase{-12345.6, "%-12345.60", "%-12345.60", "%-12345.60"},
        FieldCase{123456, "%123456.00", "%123456.00", "%123456.00"},
        FieldCase{12345678, "%12345678.00", "%12345678.00", "% 12.35E+06"},
        FieldCase{-12345678, "%-12345678.00", "%-123.46E+05", "%-12.35E+06"},
        FieldCase{1000000000, "% 1000.00E+06", "% 100.00E+07", "% 10.00E+08"},
        // The results of the screens' own examples.
        FieldCase{7.20710707, "    7.21", "   7.21", "  7.21"},
        FieldCase{270.67498779296875, "  270.67", " 270.67", "270.67"},
        FieldCase{-1.48133099, "   -1.48", "  -1.48", " -1.48"},
        // The largest single: 39 digits, the exponential form with two exponent digits.
        FieldCase{FLT_MAX, "% 3402.82E+35", "% 340.28E+36", "% 34.03E+37"},
        // The smallest subnormal rounds to zero in every field.
        FieldCase{1.401298464324817e-45, "    0.00", "   0.00", "  0.00"}));

struct SignCase {
    // Places left of the point, a minus sign included: -9999.99 needs five, so it fills a field of
    // five and overflows one of four.
    int integer_positions;
    double value;
    const char* text;
};

TEST(FormatNumber, TheSignTakesOneOfTheIntegerPositions) {
    const SignCase cases[] = {
        {5, 99999.99, "99999.99"},   {5, -9999.99, "-9999.99"},  {5, -99999.99, "%-99999.99"},
        {4, -999.99, "-999.99"},     {4, -9999.99, "%-9999.99"}, {3, -99.99, "-99.99"},
        // Overflow by exactly 4 positions is still shown in full, by 5 it is not.
        {3, 9999999, "%9999999.00"}, {3, 99999999, "% 10.00E+07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_number(c.integer_positions, 2, entry(c.value)), c.text)
            << c.integer_positions << " positions, " << c.value;
    }
}

// A field shows a point only where its template has one, in every form.
TEST(PrintFormatted, APointOnlyWhereTheFieldHasOne) {
    // With no decimals the value rounds to a whole number, halves away from zero, and a negative
    // value that rounds to zero keeps its sign. The text around the field must come through
    // unchanged.
    const struct {
        const char* template_text;
        double value;
        const char* shown;
    } cases[] = {
        {"N=### X", 12, "N= 12 X"},
        {"N=### X", 12.5, "N= 13 X"},
        {"N=### X", -0.4, "N= -0 X"},
        {"N=### X", 1234, "N=%1234 X"},
        {"N=### X", 12345678, "N=% 12E+06 X"},
        {"N=##. X", 12, "N=12. X"},
        {"N=##. X", 12345678, "N=% 1.E+07 X"},
        {"N=###", 7, "N=  7"},
    };
    for (const auto& c : cases) {
        TextScreen screen;
        testing::ScreenRecorder recorder;
        // The recorder has to be attached before printing to receive the line; the expected text
        // ends in a newline because print_formatted ends the line itself.
        screen.set_listener(&recorder);
        print_formatted(screen, c.template_text, entry(c.value));
        EXPECT_EQ(recorder.text, std::string(c.shown) + "\n") << c.template_text << " with " << c.value;
    }
}

TEST(FormatNumber, RoundsFromTheExactValueNotAShortDecimal) {
    // Half a cent exactly rounds away from zero; a decimal half stored below it rounds down.
    EXPECT_EQ(format_number(5, 2, 0.375f), "    0.38");
    EXPECT_EQ(format_number(5, 2, -0.375f), "   -0.38");
    EXPECT_EQ(format_number(5, 2, entry(1.005)), "    1.00");  // 1.00499999523...
    // Below half a cent, exactly one cent, or a carry through every digit.
    EXPECT_EQ(format_number(5, 2, entry(0.0049)), "    0.00");
    EXPECT_EQ(format_number(5, 2, entry(0.0051)), "    0.01");
    EXPECT_EQ(format_number(5, 2, entry(99.999)), "  100.00");
    // The carry adds a third integer digit, which still just fits three positions, so no %
    // appears.
    EXPECT_EQ(format_number(3, 2, entry(99.999)), "100.00");
}

}  // namespace

// Declared in dipcalc itself, since argument-dependent lookup for DecimalDigits does not search
// the unnamed namespace nested there.
void PrintTo(const DecimalDigits& d, std::ostream* os) { *os << "0." << d.digits << "E" << d.exponent; }

namespace {

// The magnitude is 0.digits times ten to the exponent, so 123.456 has exponent 3 and 0.05 has -1.
// The sign is not part of it: -2.5 gives "25" and 1.
struct DigitsCase {
    float value;
    const char* digits;
    int exponent;
};

// Every finite single has a decimal expansion that ends, so the digits can be compared in full,
// even for the smallest subnormal.
TEST(DecimalExpansion, IsExact) {
    const DigitsCase cases[] = {
        {0.0f, "0", 0},
        {1.0f, "1", 1},
        {0.05f, "500000007450580596923828125", -1},
        {123.456f, "12345600128173828125", 3},
        {-2.5f, "25", 1},
        {FLT_MAX, "34028234663852885981170418348451692544", 39},  // trailing zero dropped
        {std::ldexp(1.0f, -149),
         "1401298464324817070923729583289916131280261941876515771757068283889791082685860601486638188362121582031"
         "25",
         -44},
    };
    for (const auto& c : cases) {
        const DecimalDigits d = exact_decimal(c.value);
        EXPECT_EQ(d.digits, c.digits) << c.value;
        EXPECT_EQ(d.exponent, c.exponent) << c.value;
    }
}

TEST(DecimalExpansion, SixteenSignificantDigitsRoundByTheSeventeenth) {
    EXPECT_EQ(significant_digits(0.05f), (DecimalDigits{"5000000074505806", -1}));
    EXPECT_EQ(significant_digits(123.456f), (DecimalDigits{"1234560012817383", 3}));
    EXPECT_EQ(significant_digits(0.1f), (DecimalDigits{"1000000014901161", 0}));  // ...1161|19...
    EXPECT_EQ(round_digits({"99996", 3}, 4), (DecimalDigits{"1", 4}));  // carry into a new digit
    EXPECT_EQ(round_digits({"12345", 2}, 4), (DecimalDigits{"1235", 2}));
    // Only the fifth digit, a 4, decides. Rounding step by step from the right would carry the
    // nines and wrongly give 1235.
    EXPECT_EQ(round_digits({"12344999", 2}, 4), (DecimalDigits{"1234", 2}));
    EXPECT_EQ(round_digits({"1200", 2}, 4), (DecimalDigits{"12", 2}));  // trailing zeros dropped
}

// The five templates of the screens.
const std::string inductance_line =
    "                     THE INDUCTANCE FOR EACH COIL IS ...  (L=) #####.## uHy    ";
const std::string turns_line =
    "                   THE NUMBER OF CLOSE WOUND TURNS IS ... ####.##               ";
const std::string feet_line =
    "                   OR ... ###.## FEET                                           ";

// The wrapping tests count on these lengths, trailing blanks included, so trimming a template must
// fail here first.
TEST(PrintFormatted, TemplateLengthsAreThoseOfTheScreens) {
    ASSERT_EQ(inductance_line.size(), 79u);
    ASSERT_EQ(turns_line.size(), 80u);
    ASSERT_EQ(feet_line.size(), 80u);
}

TEST(PrintFormatted, FillsTheFieldInPlaceAndEndsTheLine) {
    TextScreen screen;
    screen.set_color(15, 5);
    print_formatted(screen, inductance_line, entry(7.20710707));
    EXPECT_EQ(row_text(screen, 1),
              "                     THE INDUCTANCE FOR EACH COIL IS ...  (L=)     7.21 uHy     ");
    // Column 79 holds a blank from the template; its colour tells it from a cell that was never
    // written.
    EXPECT_EQ(screen.cell(1, 79).attr, make_attr(15, 5));
    EXPECT_EQ(screen.cell(1, 80).attr, make_attr(7, 0));  // a 79-character line leaves column 80
    EXPECT_EQ(screen.cursor_row(), 2);
    EXPECT_EQ(screen.cursor_column(), 1);
}

// "%123456.00" is 10 characters in a field of 8, so the 79-character line grows to 81.
TEST(PrintFormatted, AnOverflowingNumberPushesTheLineAcrossTheMargin) {
    TextScreen screen;
    // 81 characters: the last one, a space, lands in column 1 of the next row.
    print_formatted(screen, inductance_line, 123456.0f);
    EXPECT_EQ(row_text(screen, 1).substr(63), "%123456.00 uHy   ");
    EXPECT_EQ(screen.cell(2, 1).ch, ' ');
    EXPECT_EQ(screen.cursor_row(), 3);
    EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(PrintFormatted, AnEightyCharacterLineTakesOneRowUntilItsNumberOverflows) {
    TextScreen fits;
    print_formatted(fits, turns_line, entry(21.7000008));
    EXPECT_EQ(row_text(fits, 1).substr(58, 7), "  21.70");
    // Filling column 80 exactly must not cost an extra row: the end of the line leads to row 2,
    // not row 3.
    EXPECT_EQ(fits.cursor_row(), 2);
    EXPECT_EQ(fits.cursor_column(), 1);

    TextScreen overflows;
    print_formatted(overflows, feet_line, -100.625f);  // '%-100.63': two characters over
    EXPECT_EQ(row_text(overflows, 1).substr(26, 8), "%-100.63");
    EXPECT_EQ(row_text(overflows, 2).substr(0, 3), "   ");
    // The two spilled characters take up row 2, so the end of the line moves on to row 3.
    EXPECT_EQ(overflows.cursor_row(), 3);
    EXPECT_EQ(overflows.cursor_column(), 1);
}

}  // namespace
}  // namespace dipcalc
