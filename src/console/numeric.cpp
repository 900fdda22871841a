#include "console/numeric.h"

#include <cfloat>

namespace dipcalc {

namespace {

// Halfway between the largest single and 2^128: from here on a value rounds
// to infinity.
const Extended single_overflow_threshold =
    Extended::from_parts(false, 0x1FFFFFFull, 103);  // (2^25 - 1) * 2^103

Extended magnitude(const Extended& x) { return x.is_negative() ? -x : x; }

}  // namespace

SingleResult single_from_extended(const Extended& value) {
    if (value.failed()) return {0.0f, value.error()};
    if (magnitude(value) >= single_overflow_threshold) return {0.0f, ErrorNumber::overflow};
    return {value.to_float(), ErrorNumber::none};
}

SingleResult single_from_double(double value) {
    // Every double is an extended value, and rounding it once from there is
    // rounding it once from the double.
    return single_from_extended(Extended(value));
}

float store_single(const Extended& value, ErrorSite site) {
    const SingleResult stored = single_from_extended(value);
    if (stored.error != ErrorNumber::none) raise_error(stored.error, site);
    return stored.value;
}

IntegerResult round_to_integer(float x) {
    const Extended::Parts p = Extended(x).parts();
    if (p.significand == 0) return {0, ErrorNumber::none};
    if (p.exponent >= 0) return {0, ErrorNumber::overflow};  // 2^63 or more
    // |x| = whole + the dropped bits, those scaled so that a half is `half`.
    std::uint64_t whole = 0, rest = 0;
    const int shift = -p.exponent;
    if (shift < 64) {
        whole = p.significand >> shift;
        rest = p.significand << (64 - shift);
    } else if (shift == 64) {
        rest = p.significand;
    } else {
        rest = 1;  // below a half
    }
    constexpr std::uint64_t half = 1ull << 63;
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    if (whole > (p.negative ? 32768u : 32767u)) return {0, ErrorNumber::overflow};
    const std::int32_t value = p.negative ? -static_cast<std::int32_t>(whole) : static_cast<std::int32_t>(whole);
    return {static_cast<std::int16_t>(value), ErrorNumber::none};
}

bool is_zero(float x) { return x == 0.0f; }

DoubleResult decimal_to_double(std::string_view digits, int exponent10, bool negative) {
    const Extended formed = Extended::from_decimal(digits, exponent10, negative);
    const double overflowed = negative ? -DBL_MAX : DBL_MAX;
    if (formed.failed()) return {overflowed, true};
    // Reaching the largest double (or infinity) is overflow.
    const double value = formed.to_double();
    if (value >= DBL_MAX || value <= -DBL_MAX) return {overflowed, true};
    return {value, false};
}

}  // namespace dipcalc
