// Square root, floor and the square of Extended.
#include "numerics/extended.h"

namespace dipcalc {

namespace {

struct Root {
    std::uint64_t root;
    Unsigned128 remainder;  // radicand - root^2, at most 2 * root
};

// The integer square root of a 64-bit number, two bits at a time.
std::uint64_t small_square_root(std::uint64_t n) {
    std::uint64_t remainder = 0, root = 0;
    for (int i = 0; i < 32; ++i) {
        remainder = (remainder << 2) | (n >> 62);
        n <<= 2;
        const std::uint64_t trial = (root << 2) | 1;
        root <<= 1;
        if (remainder >= trial) {
            remainder -= trial;
            root |= 1;
        }
    }
    return root;
}

// The integer square root of a radicand in [2^126, 2^128) by Newton's
// iteration x <- (x + radicand / x) / 2, which falls monotonically from any
// start at or above the root and stops at it. The start, from the root of
// the upper half, is above the root by at most 2^-31 of it, so two or three
// steps reach it.
Root integer_square_root(Unsigned128 radicand) {
    const std::uint64_t upper_root = small_square_root(radicand.high);  // in [2^31, 2^32)
    std::uint64_t x = upper_root == 0xFFFFFFFFu ? ~0ull : (upper_root + 1) << 32;
    // While radicand / x is 2^64 or more it exceeds x: x is then the root.
    while (radicand.high < x) {
        const std::uint64_t q = divide(radicand.high, radicand.low, x).quotient;
        const std::uint64_t next = (x >> 1) + (q >> 1) + (x & q & 1);
        if (next >= x) break;
        x = next;
    }
    return {x, radicand - multiply(x, x)};
}

}  // namespace

Extended square_root(const Extended& x) {
    if (x.failed()) return x;
    const Extended::Parts p = x.parts();
    if (p.significand == 0) return x;  // the root of -0 is -0
    if (p.negative) return Extended::failure(ErrorNumber::illegal_function_call);
    // radicand = significand * 2^64 or 2^63, whichever leaves an even exponent;
    // it lies in [2^126, 2^128), so its root has exactly 64 bits.
    const bool odd = (p.exponent & 1) != 0;
    const Unsigned128 radicand = shift_right(Unsigned128{p.significand, 0}, odd ? 1 : 0);
    const int root_exponent = (p.exponent - (odd ? 63 : 64)) / 2;
    const Root r = integer_square_root(radicand);
    // A root is never exactly halfway between two integers: it lies above
    // root + 1/2 exactly when the remainder exceeds root.
    std::uint64_t rest = 0;
    if (r.remainder >= Unsigned128{0, r.root} + Unsigned128{0, 1}) {
        rest = (1ull << 63) | 1;
    } else if (!is_zero(r.remainder)) {
        rest = 1;
    }
    return Extended::from_parts(false, Unsigned128{r.root, rest}, root_exponent - 64);
}

Extended floor_value(const Extended& x) {
    if (x.failed()) return x;
    const Extended::Parts p = x.parts();
    if (p.significand == 0 || p.exponent >= 0) return x;  // already an integer
    if (p.exponent <= -64) return Extended::from_integer(p.negative ? 1 : 0, p.negative);
    const int shift = -p.exponent;
    std::uint64_t whole = p.significand >> shift;
    const bool fraction = (p.significand << (64 - shift)) != 0;
    if (p.negative && fraction) ++whole;  // below 2^63: cannot carry out
    return Extended::from_integer(whole, p.negative);
}

Extended power(const Extended& x, int exponent) {
    if (exponent <= 0) return Extended::from_integer(1);
    Extended result = x;
    for (int i = 1; i < exponent; ++i) result = result * x;
    return result;
}

}  // namespace dipcalc
