// The numeric services of the calculator: the store rule that turns an
// evaluated value into a single, the menu rounding, the zero test and the
// number reader's value. All of them are exact integer work on the bits, so
// they need no floating-point environment and give the same bits everywhere.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/endings.h"
#include "numerics/extended.h"

namespace dipcalc {

struct SingleResult {
    float value = 0;
    ErrorNumber error = ErrorNumber::none;
};

// The store rule: rounded once to a single, to nearest even. A magnitude at
// or above 3.4028235677973366E+38 (the midpoint between the largest single and
// 2^128) is overflow; smaller ones beyond the largest single store it; tiny
// values store a subnormal or a zero of the same sign, silently. An extended
// value that carries an error gives that error.
SingleResult single_from_extended(const Extended& value);
SingleResult single_from_double(double value);

// The store rule where a failure ends the program with the error at `site`.
float store_single(const Extended& value, ErrorSite site);

struct IntegerResult {
    std::int16_t value = 0;
    ErrorNumber error = ErrorNumber::none;
};

// Nearest integer, ties to even; outside -32768..32767 is overflow.
IntegerResult round_to_integer(float x);

// +0 and -0 are zero; any subnormal or other value is not.
bool is_zero(float x);

struct DoubleResult {
    double value = 0;
    bool overflow = false;
};

// The number reader's value: the integer `digits` (1 to 18 decimal digits, no
// sign) times 10^exponent10, formed in extended precision (one rounding) and
// then rounded to double; overflow when the magnitude reaches the largest
// finite double.
DoubleResult decimal_to_double(std::string_view digits, int exponent10, bool negative);

}  // namespace dipcalc
