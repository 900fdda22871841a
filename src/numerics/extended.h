// The extended-precision value every expression of the formulas is evaluated
// in: the double-extended format (a 64-bit significand, a 15-bit exponent
// with gradual underflow down to 2^-16445), every operation rounded once to
// nearest with ties to even. It is computed in integer arithmetic only, so
// every CPU gives the same bits.
//
// Arithmetic conditions are not values here. An Extended carries the first
// error of its evaluation (sticky, like the flags of a soft-float library):
// a non-zero value divided by zero is division_by_zero; zero divided by zero
// and a result too large for the format are overflow; the logarithm of a value
// not above zero and the square root of a negative value are
// illegal_function_call. Once an error is set the value stays 0, so no NaN or
// infinity ever comes out of this type.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "numerics/error_number.h"
#include "numerics/unsigned_128.h"

namespace dipcalc {

class Extended {
public:
    // The lowest bit of the smallest subnormal value, and of the largest value.
    static constexpr int min_exponent = -16445;
    static constexpr int max_exponent = 16320;

    Extended() = default;
    // Exact: every float and double is an extended value. An infinity or NaN
    // (which no stored single or reader's double holds) is overflow.
    explicit Extended(float value);
    explicit Extended(double value);
    // Exact for integers up to 2^64 - 1.
    static Extended from_integer(std::uint64_t magnitude, bool negative = false);
    // sign * significand * 2^exponent, rounded once to the format.
    static Extended from_parts(bool negative, std::uint64_t significand, int exponent);
    static Extended from_parts(bool negative, Unsigned128 significand, int exponent);
    // The decimal value sign * digits * 10^exponent10 rounded once to the
    // format; `digits` holds decimal digits only (empty reads as 0).
    static Extended from_decimal(std::string_view digits, int exponent10, bool negative);
    static Extended failure(ErrorNumber error);

    ErrorNumber error() const { return error_; }
    bool failed() const { return error_ != ErrorNumber::none; }

    bool is_zero() const { return significand_ == 0; }
    bool is_negative() const { return negative_; }  // the sign bit: true for -0

    // The exact parts of the value: significand with its top bit set (0 for
    // zero) and the exponent of its lowest bit, so value = +-significand * 2^exponent.
    // A subnormal value has an exponent below min_exponent and zeros in the
    // bits below 2^min_exponent.
    struct Parts { bool negative; std::uint64_t significand; int exponent; };
    Parts parts() const { return {negative_, significand_, exponent_}; }

    // Rounded once, to nearest even, in the target format. Values beyond the
    // target's range come out as infinities: the store rule checks the range first.
    float to_float() const;
    double to_double() const;

    friend Extended operator-(const Extended& a);

private:
    // Parts that need no rounding; none is overflow.
    void set_exact(const std::optional<Parts>& parts);

    bool negative_ = false;
    std::uint64_t significand_ = 0;
    int exponent_ = 0;
    ErrorNumber error_ = ErrorNumber::none;
};

Extended operator+(const Extended& a, const Extended& b);
Extended operator-(const Extended& a, const Extended& b);
Extended operator*(const Extended& a, const Extended& b);
Extended operator/(const Extended& a, const Extended& b);

// Comparisons of the values; -0 equals +0. Errors are not compared.
bool operator==(const Extended& a, const Extended& b);
bool operator<(const Extended& a, const Extended& b);
inline bool operator<=(const Extended& a, const Extended& b) { return a < b || a == b; }
inline bool operator>(const Extended& a, const Extended& b) { return b < a; }
inline bool operator>=(const Extended& a, const Extended& b) { return b <= a; }

// The logarithm to the full accuracy of the format; zero or a negative
// argument is illegal_function_call.
Extended natural_log(const Extended& x);
// Correctly rounded; the root of -0 is -0; below zero is illegal_function_call.
Extended square_root(const Extended& x);
// The largest integer not above x, exact.
Extended floor_value(const Extended& x);
// The formulas only ever square: x * x.
// exponent is at least 0.
Extended power(const Extended& x, int exponent);

}  // namespace dipcalc
