// The four operations of Extended, each computed exactly (or with every lost
// bit kept as a sticky bit) and then rounded once by from_parts.
#include "numerics/extended.h"

namespace dipcalc {

namespace {

using Parts = Extended::Parts;

// The first error of an evaluation wins: the left operand is evaluated first.
Extended first_error(const Extended& a, const Extended& b) {
    return Extended::failure(a.failed() ? a.error() : b.error());
}

Extended zero(bool negative) { return Extended::from_parts(negative, 0, 0); }

// a + b for operands that are not zero. Both significands are placed one bit
// down in 128 bits, so a sum cannot carry out, and the smaller operand is
// aligned with jamming: 63 guard bits and a sticky bit round exactly.
Extended add_magnitudes(Parts a, Parts b) {
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        const Parts larger = b;
        b = a;
        a = larger;
    }
    const Unsigned128 x = shift_right(Unsigned128{a.significand, 0}, 1);
    const Unsigned128 y = shift_right_jamming(Unsigned128{b.significand, 0}, 1 + a.exponent - b.exponent);
    const int exponent = a.exponent - 63;
    if (a.negative == b.negative) return Extended::from_parts(a.negative, x + y, exponent);
    // |a| >= |b|; an exact cancellation is +0.
    const Unsigned128 difference = x - y;
    return Extended::from_parts(is_zero(difference) ? false : a.negative, difference, exponent);
}

Extended sum(const Extended& a, const Extended& b) {
    const Parts x = a.parts(), y = b.parts();
    if (x.significand == 0 && y.significand == 0) return zero(x.negative && y.negative);
    if (x.significand == 0) return b;
    if (y.significand == 0) return a;
    return add_magnitudes(x, y);
}

// The quotient of two top-bit-set significands to 128 bits, the last one
// sticky: q = n / d * 2^127 or 2^128, with `halved` telling which.
struct Quotient {
    Unsigned128 bits;
    bool halved;
};

Quotient divide_significands(std::uint64_t n, std::uint64_t d) {
    // The dividend must stay below d * 2^64: halve it when n >= d.
    const bool halved = n >= d;
    const std::uint64_t high = halved ? n >> 1 : n;
    const std::uint64_t low = halved ? n << 63 : 0;
    const Division64 first = divide(high, low, d);
    const Division64 second = divide(first.remainder, 0, d);
    const std::uint64_t sticky = second.remainder != 0 ? 1 : 0;
    return {{first.quotient, second.quotient | sticky}, halved};
}

}  // namespace

Extended operator+(const Extended& a, const Extended& b) {
    if (a.failed() || b.failed()) return first_error(a, b);
    return sum(a, b);
}

Extended operator-(const Extended& a, const Extended& b) {
    if (a.failed() || b.failed()) return first_error(a, b);
    return sum(a, -b);
}

Extended operator*(const Extended& a, const Extended& b) {
    if (a.failed() || b.failed()) return first_error(a, b);
    const Parts x = a.parts(), y = b.parts();
    return Extended::from_parts(x.negative != y.negative, multiply(x.significand, y.significand),
                                x.exponent + y.exponent);
}

Extended operator/(const Extended& a, const Extended& b) {
    if (a.failed() || b.failed()) return first_error(a, b);
    const Parts x = a.parts(), y = b.parts();
    if (y.significand == 0) {
        return Extended::failure(x.significand == 0 ? ErrorNumber::overflow
                                                    : ErrorNumber::division_by_zero);
    }
    const bool negative = x.negative != y.negative;
    if (x.significand == 0) return zero(negative);
    const Quotient q = divide_significands(x.significand, y.significand);
    return Extended::from_parts(negative, q.bits, x.exponent - y.exponent - (q.halved ? 127 : 128));
}

}  // namespace dipcalc
