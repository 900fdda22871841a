// Seeded operands for the operation differential: ordinary magnitudes, the
// ends of the format (results that overflow, that are subnormal or that
// vanish), near-cancellations, ties and exact singles. Every operand is an
// Extended value, so both references start from exactly the same numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "numerics/bit_cast.h"
#include "numerics/extended.h"

namespace dipcalc::differential {

class OperationCases {
public:
    explicit OperationCases(std::uint64_t seed) : rng_(seed) {}

    // Never an error: the floats drawn include infinities and NaNs, which
    // no stored single holds.
    Extended operand() {
        for (;;) {
            const Extended x = any_operand();
            if (!x.failed()) return x;
        }
    }

    // A second operand chosen so that a op b lands anywhere, often near the
    // top of the range, in the subnormal range or just below it, or (for +
    // and -) cancels most of a's bits.
    Extended partner(const Extended& a, char operation) {
        const Extended::Parts p = a.parts();
        if (p.significand == 0 || pick(3) == 0) return operand();
        const Extended b = aimed_partner(p, operation);
        return b.failed() ? operand() : b;  // aimed beyond the range
    }

private:
    Extended aimed_partner(const Extended::Parts& p, char operation) {
        const bool negative = coin();
        const int target = result_exponent();
        switch (operation) {
            case '*': return Extended::from_parts(negative, significand(), target - p.exponent - 63);
            case '/': return Extended::from_parts(negative, significand(), p.exponent - target - 63);
            default: {  // + and -: a few units of a's last place away from +-a
                const std::uint64_t offset = static_cast<std::uint64_t>(pick(2001)) - 1000;
                const std::uint64_t s = p.significand + (pick(4) == 0 ? offset << 20 : offset);
                return Extended::from_parts(negative, s, p.exponent - (pick(4) == 0 ? pick(70) : 0));
            }
        }
    }

public:
    // A 128-bit significand and an exponent that place the rounding of
    // from_parts anywhere, ties and the subnormal range included.
    struct Wide {
        bool negative;
        Unsigned128 significand;
        int exponent;
    };
    Wide wide() {
        Unsigned128 s{significand(), rng_()};
        switch (pick(4)) {
            case 0: s.low = 1ull << 63; break;  // a tie
            case 1: s.low = (1ull << 63) + static_cast<std::uint64_t>(pick(3)) - 1; break;
            case 2: s.low &= ~0ull << pick(64); break;  // ties further down, for subnormal results
            default: break;
        }
        s = shift_right(s, pick(64));
        return {coin(), s, result_exponent() - 127 + leading_zeros(s)};
    }

    // Up to 20 digits (the reader takes 18) and an exponent anywhere from
    // below the smallest subnormal to past the largest value.
    struct Decimal {
        std::string digits;
        int exponent;
        bool negative;
    };
    Decimal decimal() {
        Decimal d{"", 0, coin()};
        const int count = 1 + pick(20);
        for (int i = 0; i < count; ++i) d.digits += static_cast<char>('0' + pick(10));
        switch (pick(4)) {
            case 0: d.exponent = pick(9930) - 4965; break;
            case 1: d.exponent = -4951 - count + pick(40) - 20; break;  // the subnormal end
            case 2: d.exponent = 4933 - count + pick(6) - 3; break;     // the overflow end
            default: d.exponent = pick(661) - 346 - count / 2; break;   // what the reader passes
        }
        return d;
    }

    std::uint64_t raw() { return rng_(); }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    bool coin() { return (rng_() & 1) != 0; }
    std::uint64_t significand() { return rng_() | (1ull << 63); }
    // Few significant bits: exact products, sums and ties happen often.
    std::uint64_t short_significand() { return (significand() >> (48 + pick(16))) << (48 + pick(16)) | 1ull << 63; }

    Extended any_operand() {
        const bool negative = coin();
        switch (pick(14)) {
            case 0: return Extended::from_parts(negative, 0, 0);
            case 1: return Extended(bit_cast<float>(static_cast<std::uint32_t>(rng_())));
            case 2: return Extended::from_parts(negative, significand(), Extended::max_exponent - pick(4));
            case 3: return Extended::from_parts(negative, significand(), Extended::min_exponent - 63 + pick(8));
            case 4: return subnormal(negative);
            case 5: return near_one();
            case 6: return Extended::from_parts(negative, short_significand(), pick(120) - 60 - 63);
            default: return Extended::from_parts(negative, significand(), pick(400) - 200 - 63);
        }
    }

    Extended subnormal(bool negative) {
        return Extended::from_parts(negative, rng_() >> pick(64), Extended::min_exponent);
    }

    Extended near_one() {
        const std::uint64_t offset = static_cast<std::uint64_t>(pick(1000));
        return coin() ? Extended::from_parts(false, (1ull << 63) + offset, -63)
                      : Extended::from_parts(false, ~0ull - offset, -64);
    }

    // The exponent of a result's top bit: the overflow end, the subnormal
    // range and just below it, or ordinary.
    int result_exponent() {
        switch (pick(4)) {
            case 0: return 16384 - pick(3);
            case 1: return -16382 - pick(66);
            case 2: return -16445 - pick(3);
            default: return pick(200) - 100;
        }
    }

    std::mt19937_64 rng_;
};

}  // namespace dipcalc::differential
