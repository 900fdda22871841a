// The hardware backend of Extended: the x86 80-bit long double, whose
// operations round to a 64-bit significand under the floating-point
// environment set at start.
#include "console/extended.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>

#include "console/extended_log.h"

namespace dipcalc {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the extended type needs a 64-bit significand (x86 long double)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384);

namespace {

// The first error of an evaluation wins: the left operand is evaluated first.
Extended first_error(const Extended& a, const Extended& b) {
    return Extended::failure(a.failed() ? a.error() : b.error());
}

}  // namespace

Extended::Extended(float value) : value_(value) {}
Extended::Extended(double value) : value_(value) {}

Extended Extended::checked(long double value) {
    if (std::isinf(value)) return failure(ErrorNumber::overflow);
    Extended result;
    result.value_ = value;
    return result;
}

Extended Extended::from_integer(std::uint64_t magnitude, bool negative) {
    const long double value = static_cast<long double>(magnitude);
    return checked(negative ? -value : value);
}

Extended Extended::from_parts(bool negative, std::uint64_t significand, int exponent) {
    // ldexp rounds once when the result is subnormal.
    const long double value = std::ldexp(static_cast<long double>(significand), exponent);
    return checked(negative ? -value : value);
}

Extended Extended::from_decimal(std::string_view digits, int exponent10, bool negative) {
    // strtold rounds the exact decimal value once; the text holds no point,
    // so the locale does not matter.
    std::string text(negative ? "-" : "");
    text += digits.empty() ? std::string_view("0") : digits;
    text += 'e';
    text += std::to_string(exponent10);
    return checked(std::strtold(text.c_str(), nullptr));
}

Extended Extended::failure(ErrorNumber error) {
    Extended result;
    result.error_ = error;
    return result;
}

bool Extended::is_zero() const { return value_ == 0.0L; }
bool Extended::is_negative() const { return std::signbit(value_); }

Extended::Parts Extended::parts() const {
    Parts parts{std::signbit(value_), 0, 0};
    if (value_ == 0.0L) return parts;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value_), &exponent);  // in [0.5, 1)
    parts.significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    parts.exponent = exponent - 64;
    return parts;
}

float Extended::to_float() const { return static_cast<float>(value_); }
double Extended::to_double() const { return static_cast<double>(value_); }

Extended operator+(const Extended& a, const Extended& b) {
    if (a.failed() || b.failed()) return first_error(a, b);
    return Extended::checked(a.value_ + b.value_);
}

Extended operator-(const Extended& a, const Extended& b) {
    if (a.failed() || b.failed()) return first_error(a, b);
    return Extended::checked(a.value_ - b.value_);
}

Extended operator*(const Extended& a, const Extended& b) {
    if (a.failed() || b.failed()) return first_error(a, b);
    return Extended::checked(a.value_ * b.value_);
}

Extended operator/(const Extended& a, const Extended& b) {
    if (a.failed() || b.failed()) return first_error(a, b);
    if (b.value_ == 0.0L) {
        return Extended::failure(a.value_ == 0.0L ? ErrorNumber::overflow
                                                  : ErrorNumber::division_by_zero);
    }
    return Extended::checked(a.value_ / b.value_);
}

Extended operator-(const Extended& a) {
    if (a.failed()) return a;
    return Extended::checked(-a.value_);
}

bool operator==(const Extended& a, const Extended& b) { return a.value_ == b.value_; }
bool operator<(const Extended& a, const Extended& b) { return a.value_ < b.value_; }

Extended natural_log(const Extended& x) {
    if (x.failed()) return x;
    if (!(x.value_ > 0.0L)) return Extended::failure(ErrorNumber::illegal_function_call);
    return Extended::checked(extended_log(x.value_));
}

Extended square_root(const Extended& x) {
    if (x.failed()) return x;
    if (x.value_ < 0.0L) return Extended::failure(ErrorNumber::illegal_function_call);
    return Extended::checked(std::sqrt(x.value_));  // IEEE square root: exact rounding, sqrt(-0) = -0
}

Extended floor_value(const Extended& x) {
    if (x.failed()) return x;
    return Extended::checked(std::floor(x.value_));
}

Extended power(const Extended& x, int exponent) {
    Extended result = Extended::from_integer(1);
    if (exponent <= 0) return result;
    result = x;
    for (int i = 1; i < exponent; ++i) result = result * x;
    return result;
}

}  // namespace dipcalc
