// A 128-bit unsigned integer from two 64-bit halves, with the few operations
// the extended type needs. The product and the quotient are built from 32-bit
// halves, so the same code runs where the compiler has no 128-bit integer
// type (g++ for 32-bit ARM); where it has one (64-bit CPUs, and clang for
// WebAssembly), that type computes the same two results in a few instructions.
#pragma once

#include <bit>
#include <cstdint>

namespace dipcalc {

struct Unsigned128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    bool operator==(const Unsigned128&) const = default;
};

inline bool operator<(Unsigned128 a, Unsigned128 b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}
inline bool operator>=(Unsigned128 a, Unsigned128 b) { return !(a < b); }
inline bool is_zero(Unsigned128 a) { return (a.high | a.low) == 0; }

inline Unsigned128 operator+(Unsigned128 a, Unsigned128 b) {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

inline Unsigned128 operator-(Unsigned128 a, Unsigned128 b) {
    return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
}

inline Unsigned128 shift_left(Unsigned128 a, int count) {  // 0 <= count < 128
    if (count == 0) return a;
    if (count >= 64) return {a.low << (count - 64), 0};
    return {(a.high << count) | (a.low >> (64 - count)), a.low << count};
}

inline Unsigned128 shift_right(Unsigned128 a, int count) {  // 0 <= count < 128
    if (count == 0) return a;
    if (count >= 64) return {0, a.high >> (count - 64)};
    return {a.high >> count, (a.low >> count) | (a.high << (64 - count))};
}

// Shifted right by any count, with every bit shifted out folded into the
// lowest bit ("jamming"), so that rounding still sees that something was there.
inline Unsigned128 shift_right_jamming(Unsigned128 a, int count) {
    if (count <= 0) return a;
    if (count >= 128) return {0, is_zero(a) ? 0u : 1u};
    const Unsigned128 kept = shift_right(a, count);
    const bool lost = !(shift_left(kept, count) == a);
    return {kept.high, kept.low | (lost ? 1u : 0u)};
}

inline int leading_zeros(Unsigned128 a) {
    return a.high != 0 ? std::countl_zero(a.high) : 64 + std::countl_zero(a.low);
}

// The full product of two 64-bit numbers.
inline Unsigned128 multiply_by_halves(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_low = a & 0xFFFFFFFFu, a_high = a >> 32;
    const std::uint64_t b_low = b & 0xFFFFFFFFu, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t low_high = a_low * b_high;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t high_high = a_high * b_high;
    // The middle column cannot overflow: each part is below 2^64 - 2^33 + 1.
    const std::uint64_t middle = (low_low >> 32) + (low_high & 0xFFFFFFFFu) + (high_low & 0xFFFFFFFFu);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
            (middle << 32) | (low_low & 0xFFFFFFFFu)};
}

struct Division64 {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor for high < divisor and a divisor with its top
// bit set, by two steps of 32-bit digits (Knuth's algorithm D, as in Hacker's
// Delight's divlu).
inline Division64 divide_by_halves(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const std::uint64_t base = 1ull << 32;
    const std::uint64_t d_high = divisor >> 32, d_low = divisor & 0xFFFFFFFFu;
    const std::uint64_t digit1 = low >> 32, digit0 = low & 0xFFFFFFFFu;

    // One 32-bit digit of the quotient from a remainder (below divisor) and the next digit.
    auto step = [&](std::uint64_t remainder, std::uint64_t digit, std::uint64_t& next) {
        std::uint64_t q = remainder / d_high;
        std::uint64_t r = remainder - q * d_high;
        while (q >= base || q * d_low > ((r << 32) | digit)) {
            --q;
            r += d_high;
            if (r >= base) break;
        }
        next = ((remainder << 32) | digit) - q * divisor;
        return q;
    };
    std::uint64_t middle = 0, remainder = 0;
    const std::uint64_t q1 = step(high, digit1, middle);
    const std::uint64_t q0 = step(middle, digit0, remainder);
    return {(q1 << 32) | q0, remainder};
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 NativeUnsigned128;

inline Unsigned128 multiply(std::uint64_t a, std::uint64_t b) {
    const NativeUnsigned128 product = static_cast<NativeUnsigned128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

inline Division64 divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const NativeUnsigned128 dividend = (static_cast<NativeUnsigned128>(high) << 64) | low;
    const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    return {quotient, low - quotient * divisor};
}
#else
inline Unsigned128 multiply(std::uint64_t a, std::uint64_t b) { return multiply_by_halves(a, b); }

inline Division64 divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    return divide_by_halves(high, low, divisor);
}
#endif

}  // namespace dipcalc
