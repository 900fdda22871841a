/*
 * Checks two scanners against tables: scan_text(), which takes one item from an input line and
 * tells where it stopped, and text_value(), which reads the number a text starts with.
 */
#include "console/text_rule.h"

#include <gtest/gtest.h>

namespace dipcalc {
namespace {

struct TextCase {
    const char* line;
    const char* text;
    // Index of the first character not taken: "#,#" stops on the comma at 1, while "\"ab\"c" gives
    // 4, just past the closing quote.
    std::size_t end;
};

const TextCase text_cases[] = {
    {"", "", 0},
    {" # ", "#", 3},
    {"\"#\"", "#", 3},
    {"#,#", "#", 1},
    {"#1", "#1", 2},
    {"  a b  ", "a b", 7},
    {"a\t", "a\t", 2},  // only spaces are dropped from the end
    {"\t\n x", "x", 4},
    {"\"a,b\"", "a,b", 5},
    {"\"ab", "ab", 3},
    {"\"ab\"c", "ab", 4},
    {" \"\" ", "", 3},
    {"a\"b\"", "a\"b\"", 4},
    {",", "", 0},
};

TEST(TextRule, TextAndPositionAfterIt) {
    for (const auto& c : text_cases) {
        SCOPED_TRACE(c.line);
        const ScannedText t = scan_text(c.line);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.end, c.end);
    }
}

struct ValueCase {
    const char* text;
    double value;
    ErrorNumber error;
};

// Blanks inside a number are skipped, so " 1 2" is 12, and &H starts a hexadecimal one: 1F is 16 +
// 15 = 31.
const ValueCase value_cases[] = {
    {"12ABC", 12, ErrorNumber::none},
    {"#", 0, ErrorNumber::none},
    {"", 0, ErrorNumber::none},
    {"AWG 12", 0, ErrorNumber::none},
    {" 1 2", 12, ErrorNumber::none},
    {"&H1F", 31, ErrorNumber::none},
    {"1E2", 100, ErrorNumber::none},
    {"40.3 mils", 40.3, ErrorNumber::none},
    {"1E39", 1e39, ErrorNumber::none},  // a double; the caller's store may still overflow
    {"3.5%", 3.5, ErrorNumber::type_mismatch},
    {"1E400", 0, ErrorNumber::overflow},
};

TEST(TextValue, NumberAtTheStartOfTheText) {
    for (const auto& c : value_cases) {
        SCOPED_TRACE(c.text);
        const TextValue v = text_value(c.text);
        EXPECT_EQ(v.error, c.error);
        // The value is compared only where no error is expected.
        if (c.error == ErrorNumber::none) {
            EXPECT_EQ(v.value, c.value);
        }
    }
}

}  // namespace
}  // namespace dipcalc
