// The x87 80-bit long double as a second reference for the extended
// operations, on x86 only: the hardware rounds every operation once to a
// 64-bit significand, with gradual underflow, when its precision control is
// set to 64 bits. Tests only; the program itself has no long double.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define DIPCALC_HAS_X87 1

#include <fpu_control.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/endings.h"
#include "numerics/extended.h"

namespace dipcalc::x87 {

// All exceptions masked, 64-bit precision, round to nearest.
inline void set_extended_precision() {
    fpu_control_t control = _FPU_DEFAULT;
    _FPU_SETCW(control);
}

// A result as the parts of the extended format, or an error.
struct Value {
    long double value = 0.0L;
    ErrorNumber error = ErrorNumber::none;
};

inline long double from(const Extended& x) {
    const Extended::Parts p = x.parts();
    const long double magnitude = std::ldexp(static_cast<long double>(p.significand), p.exponent);
    return p.negative ? -magnitude : magnitude;
}

inline Value checked(long double v) {
    if (std::isinf(v)) return {0.0L, ErrorNumber::overflow};
    return {v, ErrorNumber::none};
}

inline Value divide(long double a, long double b) {
    if (b == 0.0L) return {0.0L, a == 0.0L ? ErrorNumber::overflow : ErrorNumber::division_by_zero};
    return checked(a / b);
}

inline Value root(long double a) {
    if (a < 0.0L) return {0.0L, ErrorNumber::illegal_function_call};
    return checked(std::sqrt(a));
}

// The decimal digits * 10^exponent, rounded once by the C library.
inline Value decimal(const std::string& digits, int exponent, bool negative) {
    const std::string text = (negative ? "-" : "") + (digits.empty() ? std::string("0") : digits) + "e" +
                             std::to_string(exponent);
    return checked(std::strtold(text.c_str(), nullptr));
}

struct Parts {
    bool negative;
    std::uint64_t significand;
    long exponent;
};

inline Parts parts(long double v) {
    Parts p{std::signbit(v), 0, 0};
    if (v == 0.0L) return p;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
    p.significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    p.exponent = exponent - 64;
    return p;
}

}  // namespace dipcalc::x87

#endif
