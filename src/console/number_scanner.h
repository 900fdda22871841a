// Reads a number from a typed line: decimal with point and E or D exponent,
// or an &H, &O or & integer, with an optional type suffix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/endings.h"

namespace dipcalc {

enum class NumberSuffix : std::uint8_t {
    none,
    single_mark,   // !
    double_mark,   // #
    integer_mark,  // % : a whole number fitting 16 bits
    long_mark,     // & : a whole number fitting 32 bits
};

struct ScannedNumber {
    double value = 0;
    bool radix = false;  // written as &H, &O or &
    NumberSuffix suffix = NumberSuffix::none;
    // Overflow (the magnitude reaches the largest double, or an integer too
    // wide for its form) or Type mismatch (a suffix the number does not suit).
    ErrorNumber error = ErrorNumber::none;
    std::size_t end = 0;  // position after the number and its suffix
};

// Leading blanks (space, tab, line feed) are skipped; blanks inside a decimal
// number are ignored. A number with no digits reads as 0.
ScannedNumber scan_number(std::string_view line, std::size_t position = 0);

// Space, tab or line feed: skipped around and inside numbers.
bool is_blank(char c);
std::size_t skip_blanks(std::string_view line, std::size_t position);

}  // namespace dipcalc
