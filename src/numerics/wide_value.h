// A working value with a 128-bit significand for the logarithm: about twice
// the precision of Extended, so that the one rounding at the end is the only
// one that counts. Its operations truncate (each loses under 2^-125 of the
// result) and have no range limits beyond int's; nothing here is ever
// stored or shown.
#pragma once

#include <cstdint>

#include "numerics/unsigned_128.h"

namespace dipcalc {

struct WideValue {
    bool negative = false;
    Unsigned128 significand;  // bit 127 set, or zero
    int exponent = 0;         // of the significand's lowest bit
};

WideValue wide_value(bool negative, Unsigned128 magnitude, int exponent);
inline WideValue wide_integer(std::int64_t n) {
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    return wide_value(n < 0, Unsigned128{0, magnitude}, 0);
}
// numerator / denominator for 0 < numerator < denominator < 2^62.
WideValue wide_ratio(std::uint64_t numerator, std::uint64_t denominator);

WideValue operator*(const WideValue& a, const WideValue& b);
WideValue operator+(const WideValue& a, const WideValue& b);
inline WideValue operator-(WideValue a) {
    a.negative = !a.negative;
    return a;
}
inline WideValue operator-(const WideValue& a, const WideValue& b) { return a + (-b); }
// 1 / d for a positive d: a 64-bit quotient refined by one Newton step.
WideValue reciprocal(const WideValue& d);

}  // namespace dipcalc
