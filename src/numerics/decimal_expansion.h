// Decimal digits of a single taken exactly, with exact integer arithmetic on
// its binary value m * 2^e, and rounding of such digit strings by the digit
// after the last one kept.
#pragma once

#include <string>

namespace dipcalc {

// value = 0.d1 d2 d3 ... * 10^exponent with d1 not 0; zero is "0" with exponent 0.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool operator==(const DecimalDigits&) const = default;
};

// Every digit of |x| (a finite single), trailing zeros dropped.
DecimalDigits exact_decimal(float x);

// Keeps the first `count` digits (count >= 1): a 5 or more in the next digit
// adds one to them, carrying (a carry into a new leading digit raises the
// exponent); the rest are dropped, trailing zeros too.
DecimalDigits round_digits(const DecimalDigits& number, int count);

// |x| to 16 significant digits: the digit string every formatted number starts from.
DecimalDigits significant_digits(float x);

}  // namespace dipcalc
