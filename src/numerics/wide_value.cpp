#include "numerics/wide_value.h"

#include <bit>

namespace dipcalc {

WideValue wide_value(bool negative, Unsigned128 magnitude, int exponent) {
    if (is_zero(magnitude)) return {negative, {}, 0};
    const int zeros = leading_zeros(magnitude);
    return {negative, shift_left(magnitude, zeros), exponent - zeros};
}

WideValue wide_ratio(std::uint64_t numerator, std::uint64_t denominator) {
    // Scaled into [denominator, 2 denominator), the numerator's quotient has
    // its first bit 1; the other 127 bits are the rest's quotient, in two
    // 64-bit steps by the denominator with its top bit set.
    int scale = 0;
    while ((numerator << scale) < denominator) ++scale;  // both below 2^62: no overflow
    const int zeros = std::countl_zero(denominator);
    const std::uint64_t divisor = denominator << zeros;
    const std::uint64_t rest = ((numerator << scale) - denominator) << zeros;  // below divisor
    const Division64 first = divide(rest >> 1, rest << 63, divisor);
    const Division64 second = divide(first.remainder, 0, divisor);
    return {false, {(1ull << 63) | first.quotient, second.quotient}, -scale - 127};
}

WideValue operator*(const WideValue& a, const WideValue& b) {
    const bool negative = a.negative != b.negative;
    if (is_zero(a.significand) || is_zero(b.significand)) return {negative, {}, 0};
    // The upper half of the 256-bit product; the low halves' own product
    // and the carries from the lower columns are dropped.
    const Unsigned128 high = multiply(a.significand.high, b.significand.high);
    const Unsigned128 cross1 = multiply(a.significand.high, b.significand.low);
    const Unsigned128 cross2 = multiply(a.significand.low, b.significand.high);
    const Unsigned128 top = high + Unsigned128{0, cross1.high} + Unsigned128{0, cross2.high};
    return wide_value(negative, top, a.exponent + b.exponent + 128);
}

WideValue operator+(const WideValue& a, const WideValue& b) {
    if (is_zero(a.significand)) return b;
    if (is_zero(b.significand)) return a;
    const bool a_larger = a.exponent != b.exponent ? a.exponent > b.exponent
                                                   : b.significand < a.significand;
    const WideValue& larger = a_larger ? a : b;
    const WideValue& smaller = a_larger ? b : a;
    // One bit of room at the top so that a sum cannot carry out.
    const Unsigned128 x = shift_right(larger.significand, 1);
    const int distance = 1 + larger.exponent - smaller.exponent;
    const Unsigned128 y = distance >= 128 ? Unsigned128{} : shift_right(smaller.significand, distance);
    const int exponent = larger.exponent + 1;
    if (larger.negative == smaller.negative) return wide_value(larger.negative, x + y, exponent);
    return wide_value(larger.negative, x - y, exponent);
}

WideValue reciprocal(const WideValue& d) {
    // (2^127 - 1) / (top 64 bits of d): a quotient with its top bit set,
    // within 2^-62 of 2^191 / d's significand.
    const Division64 q = divide(~0ull >> 1, ~0ull, d.significand.high);
    const WideValue estimate = wide_value(false, Unsigned128{0, q.quotient}, -191 - d.exponent);
    return estimate * (wide_integer(2) - d * estimate);
}

}  // namespace dipcalc
