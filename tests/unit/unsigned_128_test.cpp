// The 64-bit product and quotient built from 32-bit halves are what 32-bit
// ARM computes with; where the compiler has a 128-bit type, these tests hold
// them to it, at the carries' edges and at seeded operands.
#include "numerics/unsigned_128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace dipcalc {
namespace {

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Reference;

std::vector<std::uint64_t> edge_operands() {
    return {0, 1, 2, 0xFFFFFFFFull, 0x100000000ull, 0x100000001ull, 0x7FFFFFFFFFFFFFFFull, 1ull << 63,
            (1ull << 63) + 1, 0xFFFFFFFF00000000ull, 0xFFFFFFFFFFFFFFFEull, ~0ull};
}

TEST(Unsigned128, ProductByHalvesIsTheFullProduct) {
    std::vector<std::uint64_t> operands = edge_operands();
    std::mt19937_64 random(20241230);
    for (int i = 0; i < 2000; ++i) operands.push_back(random() >> (random() % 64));
    for (const std::uint64_t a : operands) {
        for (const std::uint64_t b : edge_operands()) {
            const Reference product = static_cast<Reference>(a) * b;
            const Unsigned128 expected{static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
            EXPECT_EQ(multiply_by_halves(a, b), expected) << a << " * " << b;
            EXPECT_EQ(multiply_by_halves(b, a), expected) << b << " * " << a;
        }
    }
}

TEST(Unsigned128, QuotientByHalvesIsTheFullQuotient) {
    std::mt19937_64 random(20241231);
    std::vector<std::uint64_t> divisors{1ull << 63, (1ull << 63) + 1, 0x80000000FFFFFFFFull,
                                        0xFFFFFFFF00000000ull, ~0ull};
    for (int i = 0; i < 200; ++i) divisors.push_back(random() | (1ull << 63));
    for (const std::uint64_t divisor : divisors) {
        // The dividend's upper half below the divisor: 0, the largest, and seeded ones.
        std::vector<Unsigned128> dividends{{0, 0}, {0, ~0ull}, {divisor - 1, ~0ull}, {divisor - 1, 0}, {divisor >> 1, 0}};
        for (int i = 0; i < 50; ++i) dividends.push_back({random() % divisor, random()});
        for (const Unsigned128 n : dividends) {
            const Reference dividend = (static_cast<Reference>(n.high) << 64) | n.low;
            const Division64 got = divide_by_halves(n.high, n.low, divisor);
            EXPECT_EQ(got.quotient, static_cast<std::uint64_t>(dividend / divisor)) << n.high << ":" << n.low << " / " << divisor;
            EXPECT_EQ(got.remainder, static_cast<std::uint64_t>(dividend % divisor)) << n.high << ":" << n.low << " / " << divisor;
        }
    }
}
#else
TEST(Unsigned128, ProductByHalvesIsTheFullProduct) {
    GTEST_SKIP() << "no 128-bit integer type here to check against: the differential tests check the results";
}
#endif

}  // namespace
}  // namespace dipcalc
