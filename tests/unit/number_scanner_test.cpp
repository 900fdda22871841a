#include "console/number_scanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace dipcalc {
namespace {

using S = NumberSuffix;
constexpr ErrorNumber ok = ErrorNumber::none;
constexpr ErrorNumber overflow = ErrorNumber::overflow;
constexpr ErrorNumber mismatch = ErrorNumber::type_mismatch;

struct ScanCase {
    const char* line;
    double value;
    bool radix;
    NumberSuffix suffix;
    std::size_t end;
    ErrorNumber error;
};

// Exact values: each is the double nearest to the decimal written.
const ScanCase exact_cases[] = {
    {"", 0, false, S::none, 0, ok},
    {"50", 50, false, S::none, 2, ok},
    {"1 2 3", 123, false, S::none, 5, ok},
    {"1\t2\n3", 123, false, S::none, 5, ok},
    {"1 2.5", 12.5, false, S::none, 5, ok},
    {"  -  5", -5, false, S::none, 6, ok},
    {"+7", 7, false, S::none, 2, ok},
    {"-.5", -0.5, false, S::none, 3, ok},
    {"-", 0, false, S::none, 1, ok},
    {".", 0, false, S::none, 1, ok},
    {"-0", 0, false, S::none, 2, ok},
    {"2E", 2, false, S::none, 2, ok},
    {"2e+", 2, false, S::none, 3, ok},
    {"1D3", 1000, false, S::none, 3, ok},
    {"1E-2", 0.01, false, S::none, 4, ok},
    {"1e 2", 100, false, S::none, 4, ok},
    {"1.5E - 1", 0.15, false, S::none, 8, ok},
    {"0.0641", 0.0641, false, S::none, 6, ok},
    {"7.15", 7.15, false, S::none, 4, ok},
    {"1E39", 1e39, false, S::none, 4, ok},
    {"1E-400", 0, false, S::none, 6, ok},
    {"1E-99999999999", 0, false, S::none, 14, ok},
    // The number ends where a byte cannot continue it; blanks before that
    // byte are not part of it.
    {"12,5", 12, false, S::none, 2, ok},
    {"12 A", 12, false, S::none, 2, ok},
    {"1.2.3", 1.2, false, S::none, 3, ok},
    {"ABC", 0, false, S::none, 0, ok},
    {"  x", 0, false, S::none, 2, ok},
    {"E5", 0, false, S::none, 2, ok},  // no digits, then an exponent: still 0
    {"DEF", 0, false, S::none, 1, ok},
    // Other radixes: no blanks inside, the 16-bit rule.
    {"&H10", 16, true, S::none, 4, ok},
    {"&h1f", 31, true, S::none, 4, ok},
    {"&O17", 15, true, S::none, 4, ok},
    {"&17", 15, true, S::none, 3, ok},
    {"&18", 1, true, S::none, 2, ok},
    {"&HFFFF", -1, true, S::none, 6, ok},
    {"&H8000", -32768, true, S::none, 6, ok},
    {"&H10000", 65536, true, S::none, 7, ok},
    {"&H7FFFFFFF", 2147483647, true, S::none, 10, ok},
    {"&HFFFFFFFF", -1, true, S::none, 10, ok},
    {"&H80000000", -2147483648.0, true, S::none, 10, ok},
    {"&H100000000", 0, true, S::none, 11, overflow},
    {"&", 0, true, S::none, 1, ok},
    {"&H", 0, true, S::none, 2, ok},
    {"&HG", 0, true, S::none, 2, ok},
    {"& H10", 0, true, S::none, 1, ok},
    {" &O", 0, true, S::none, 3, ok},
    // Suffixes directly after the number, and their type rules.
    {"#", 0, false, S::double_mark, 1, ok},
    {"2.5!", 2.5, false, S::single_mark, 4, ok},
    {"2.5#", 2.5, false, S::double_mark, 4, ok},
    {"3%", 3, false, S::integer_mark, 2, ok},
    {"-32768%", -32768, false, S::integer_mark, 7, ok},
    {"32768%", 32768, false, S::integer_mark, 6, mismatch},
    {"70000%", 70000, false, S::integer_mark, 6, mismatch},
    {"3.5%", 3.5, false, S::integer_mark, 4, mismatch},
    {"3.0%", 3, false, S::integer_mark, 4, mismatch},
    {"3E0%", 3, false, S::integer_mark, 4, mismatch},
    {"&HFFFF%", -1, true, S::integer_mark, 7, ok},
    {"&H10000%", 65536, true, S::integer_mark, 8, mismatch},
    {"70000&", 70000, false, S::long_mark, 6, ok},
    {"1.5&", 1.5, false, S::long_mark, 4, mismatch},
    {"1E2&", 100, false, S::long_mark, 4, mismatch},
    {"3000000000&", 3e9, false, S::long_mark, 11, overflow},
    {"&H10&", 16, true, S::long_mark, 5, ok},
    {"3 %", 3, false, S::none, 1, ok},  // no blank before a suffix
    {"12%%", 12, false, S::integer_mark, 3, ok},
    // The largest double and beyond overflow.
    {"1E309", 0, false, S::none, 5, overflow},
    {"1.7976931348623157E308", 0, false, S::none, 22, overflow},
    {"1E99999999999", 0, false, S::none, 13, overflow},
    {"1E400%", 0, false, S::integer_mark, 6, mismatch},
};

// "17_line_H10" for case 17, '&H10': the index keeps names of lines that
// differ only in punctuation apart.
std::string case_name(std::size_t index, const char* line) {
    std::string n = std::to_string(index) + "_line_";
    for (const char* p = line; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    }
    return n;
}

void PrintTo(const ScanCase& c, std::ostream* os) { *os << "'" << c.line << "'"; }

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, ValueFormPositionError) {
    const ScanCase& c = GetParam();
    const ScannedNumber n = scan_number(c.line, 0);
    EXPECT_EQ(n.error, c.error);
    if (c.error == ok) {
        EXPECT_EQ(n.value, c.value);
    }
    EXPECT_EQ(n.radix, c.radix);
    EXPECT_EQ(n.suffix, c.suffix);
    EXPECT_EQ(n.end, c.end);
}

INSTANTIATE_TEST_SUITE_P(Lines, ScanTable, ::testing::ValuesIn(exact_cases),
                         [](const auto& info) { return case_name(info.index, info.param.line); });

// Only 18 significant digits count, leading zeros are not significant, and
// the exponent limits apply to the exponent of the value as a whole.
struct LongCase {
    const char* line;
    double value;
};

const LongCase long_cases[] = {
    {"1234567890123456789012345", 1.234567890123456789e24},
    {"0.1234567890123456789999", 0.1234567890123456789},
    {"0.000000000000000000001234", 1.234e-21},
    {"000000000000000000000042", 42},
    {"0.000000000000000000001E320", 1e299},
    {"100000000000000000000000E-330", 1e-307},
    {"0.1797693134862315E309", 1.797693134862315e308},
};

TEST(ScanLongNumbers, SignificantDigitsAndExponent) {
    for (const auto& c : long_cases) {
        SCOPED_TRACE(c.line);
        const ScannedNumber n = scan_number(c.line, 0);
        EXPECT_EQ(n.error, ok);
        EXPECT_DOUBLE_EQ(n.value, c.value);
    }
}

TEST(ScanLongNumbers, DigitsPastTheEighteenthAreDropped) {
    // 2^53 + 1 is a tie between two doubles; digits after the eighteenth
    // that would lift it above the tie are not used.
    EXPECT_EQ(scan_number("9007199254740993.001", 0).value, 9007199254740992.0);
    EXPECT_EQ(scan_number("9007199254740993.01", 0).value, 9007199254740994.0);
}

TEST(ScanPosition, StartsWhereAsked) {
    const ScannedNumber n = scan_number("12, 34", 3);
    EXPECT_EQ(n.value, 34);
    EXPECT_EQ(n.end, 6u);
}

}  // namespace
}  // namespace dipcalc
