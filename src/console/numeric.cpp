#include "console/numeric.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

namespace dipcalc {

namespace {

// Halfway between the largest single and 2^128: from here on a value rounds
// to infinity.
const Extended single_overflow_threshold =
    Extended::from_parts(false, 0x1FFFFFFull, 103);  // (2^25 - 1) * 2^103
// Halfway between the largest double and 2^1024.
const Extended double_overflow_threshold =
    Extended::from_parts(false, 0x3FFFFFFFFFFFFFull, 970);  // (2^54 - 1) * 2^970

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
    // nearbyint rounds to nearest even under the environment of the run.
    const float rounded = std::nearbyint(x);
    if (!(rounded >= -32768.0f && rounded <= 32767.0f)) return {0, ErrorNumber::overflow};
    return {static_cast<std::int16_t>(rounded), ErrorNumber::none};
}

bool is_zero(float x) { return x == 0.0f; }

DoubleResult decimal_to_double(std::string_view digits, int exponent10, bool negative) {
    const Extended formed = Extended::from_decimal(digits, exponent10, negative);
    const double overflowed = negative ? -DBL_MAX : DBL_MAX;
    if (formed.failed() || magnitude(formed) >= double_overflow_threshold) return {overflowed, true};
    const double value = formed.to_double();
    if (std::fabs(value) >= DBL_MAX) return {overflowed, true};
    return {value, false};
}

void set_floating_point_environment() {
    std::fesetenv(FE_DFL_ENV);
    std::fesetround(FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
    // x87: all exceptions masked, 64-bit precision, round to nearest.
    fpu_control_t control = _FPU_DEFAULT;
    _FPU_SETCW(control);
#endif
}

}  // namespace dipcalc
