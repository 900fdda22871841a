// The extended operations, the store rule and the number reader's value
// against MPFR, on seeded random operands, bit for bit and error kinds included.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "console/extended.h"
#include "console/numeric.h"
#include "differential/formula_comparison.h"
#include "differential/mpfr_reference.h"

namespace dipcalc {
namespace {

using reference::X;

// An operand given by its parts, built the same way on both sides.
struct Operand {
    bool negative;
    std::uint64_t significand;  // top bit set, or 0 for zero
    int exponent;
};

Extended implementation_value(const Operand& o) {
    return Extended::from_parts(o.negative, o.significand, o.exponent);
}

X reference_value(const Operand& o) {
    X x;
    mpz_t z;
    mpz_init(z);
    mpz_import(z, 1, 1, sizeof o.significand, 0, 0, &o.significand);
    mpfr_set_z_2exp(x.get(), z, o.exponent, MPFR_RNDN);
    if (o.negative) mpfr_neg(x.get(), x.get(), MPFR_RNDN);
    mpz_clear(z);
    return x;
}

// A result as comparable text: the error, or sign, significand and exponent.
std::string text_of(const Extended& x) {
    if (x.failed()) return "error " + std::to_string(static_cast<int>(x.error()));
    const Extended::Parts p = x.parts();
    char text[64];
    std::snprintf(text, sizeof text, "%c0x%016llX*2^%d", p.negative ? '-' : '+',
                  static_cast<unsigned long long>(p.significand),
                  p.significand == 0 ? 0 : p.exponent);
    return text;
}

std::string text_of(const std::function<X()>& compute) {
    try {
        const X x = compute();
        const bool negative = mpfr_signbit(x.get()) != 0;
        std::uint64_t significand = 0;
        long exponent = 0;
        if (!mpfr_zero_p(x.get())) {
            mpz_t z;
            mpz_init(z);
            exponent = mpfr_get_z_2exp(z, x.get());
            mpz_abs(z, z);
            mpz_export(&significand, nullptr, 1, sizeof significand, 0, 0, z);
            mpz_clear(z);
        }
        char text[64];
        std::snprintf(text, sizeof text, "%c0x%016llX*2^%ld", negative ? '-' : '+',
                      static_cast<unsigned long long>(significand), exponent);
        return text;
    } catch (const reference::Condition& c) {
        return "error " + std::to_string(static_cast<int>(c.number));
    }
}

class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    // Mostly ordinary magnitudes, some at the ends of the format, some zeros,
    // some exact singles.
    Operand next() {
        const bool negative = (rng_() & 1) != 0;
        switch (rng_() % 16) {
            case 0: return {negative, 0, 0};
            case 1: return from_single(differential::InputGenerator(rng_()).coil().wanted_inductance);
            case 2: return {negative, significand(), 16384 - 64 - static_cast<int>(rng_() % 4)};
            case 3: return {negative, significand(), -16382 - 63 + static_cast<int>(rng_() % 8)};
            case 4: {  // close to one
                const std::uint64_t offset = rng_() % 1000;
                return (rng_() & 1) ? Operand{false, (1ull << 63) + offset, -63}
                                    : Operand{false, ~0ull - offset, -64};
            }
            case 5: return from_single(std::bit_cast<float>(static_cast<std::uint32_t>(rng_())));
            default: return {negative, significand(), static_cast<int>(rng_() % 400) - 200 - 63};
        }
    }

    // Operands whose store to a single is interesting: around the largest
    // single, its midpoint to 2^128, the subnormal range and its ties.
    Operand store_operand() {
        const bool negative = (rng_() & 1) != 0;
        switch (rng_() % 6) {
            case 0: return {negative, 0xFFFFFF8000000000ull + (rng_() % 5) - 2, 64};
            case 1: return {negative, significand(), 64 + static_cast<int>(rng_() % 3) - 1};
            case 2: {  // a subnormal single with a tie or near-tie below it
                const std::uint64_t s = (rng_() | (1ull << 63)) & ~((1ull << 40) - 1);
                const std::uint64_t tail = (rng_() % 3 == 0) ? (1ull << 39) : (rng_() % 7);
                return {negative, s | tail, -149 - 64 + static_cast<int>(rng_() % 30)};
            }
            case 3: return {negative, significand(), -150 - 64 + static_cast<int>(rng_() % 4)};
            case 4: {  // a normal single with a tie or near-tie below it
                const std::uint64_t s = (rng_() | (1ull << 63)) & ~((1ull << 40) - 1);
                return {negative, s | (1ull << 39) | (rng_() % 2), static_cast<int>(rng_() % 200) - 100};
            }
            default: return next();
        }
    }

    std::uint64_t raw() { return rng_(); }

private:
    std::uint64_t significand() { return rng_() | (1ull << 63); }

    static Operand from_single(float f) {
        if (!std::isfinite(f) || f == 0.0f) return {std::signbit(f), 0, 0};
        int exponent = 0;
        const double fraction = std::frexp(std::fabs(static_cast<double>(f)), &exponent);
        return {f < 0, static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
    }

    std::mt19937_64 rng_;
};

std::string show(const Operand& o) {
    char text[64];
    std::snprintf(text, sizeof text, "%c0x%016llX*2^%d", o.negative ? '-' : '+',
                  static_cast<unsigned long long>(o.significand), o.exponent);
    return text;
}

constexpr int shown_failures = 10;
const std::uint64_t cases = differential::case_count("DIPCALC_DIFFERENTIAL_CASES", 100000);

struct BinaryOperation {
    const char* name;
    Extended (*implementation)(const Extended&, const Extended&);
    X (*reference)(const X&, const X&);
};

TEST(ExtendedAgainstReference, ArithmeticAgrees) {
    reference::ExponentRange range(reference::extended_emin, reference::extended_emax);
    const BinaryOperation operations[] = {
        {"+", [](const Extended& a, const Extended& b) { return a + b; },
         [](const X& a, const X& b) { return a + b; }},
        {"-", [](const Extended& a, const Extended& b) { return a - b; },
         [](const X& a, const X& b) { return a - b; }},
        {"*", [](const Extended& a, const Extended& b) { return a * b; },
         [](const X& a, const X& b) { return a * b; }},
        {"/", [](const Extended& a, const Extended& b) { return a / b; },
         [](const X& a, const X& b) { return a / b; }},
    };
    Operands operands(11);
    int failures = 0;
    for (std::uint64_t i = 0; i < cases; ++i) {
        const Operand a = operands.next(), b = operands.next();
        for (const auto& op : operations) {
            const std::string observed = text_of(op.implementation(implementation_value(a), implementation_value(b)));
            const std::string expected = text_of([&] { return op.reference(reference_value(a), reference_value(b)); });
            if (observed != expected && ++failures <= shown_failures) {
                ADD_FAILURE() << show(a) << " " << op.name << " " << show(b) << ": observed "
                              << observed << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ExtendedAgainstReference, LogarithmSquareRootAndFloorAgree) {
    reference::ExponentRange range(reference::extended_emin, reference::extended_emax);
    Operands operands(12);
    int failures = 0;
    auto check = [&](const char* name, const Operand& x, const std::string& observed,
                     const std::string& expected) {
        if (observed != expected && ++failures <= shown_failures) {
            ADD_FAILURE() << name << "(" << show(x) << "): observed " << observed << ", expected "
                          << expected;
        }
    };
    for (std::uint64_t i = 0; i < cases; ++i) {
        const Operand x = operands.next();
        check("ln", x, text_of(natural_log(implementation_value(x))),
              text_of([&] { return reference::ln(reference_value(x)); }));
        check("sqrt", x, text_of(square_root(implementation_value(x))),
              text_of([&] { return reference::root(reference_value(x)); }));
        check("floor", x, text_of(floor_value(implementation_value(x))),
              text_of([&] { return reference::floor_of(reference_value(x)); }));
    }
    EXPECT_EQ(failures, 0);
}

TEST(StoreRuleAgainstReference, RoundsOnceToASingle) {
    reference::ExponentRange range(reference::extended_emin, reference::extended_emax);
    Operands operands(13);
    int failures = 0;
    for (std::uint64_t i = 0; i < cases; ++i) {
        const Operand x = operands.store_operand();
        const SingleResult stored = single_from_extended(implementation_value(x));
        std::string observed = stored.error == ErrorNumber::none
                                   ? differential::hex(stored.value)
                                   : "error " + std::to_string(static_cast<int>(stored.error));
        std::string expected;
        try {
            expected = differential::hex(reference::store(reference_value(x)));
        } catch (const reference::Condition& c) {
            expected = "error " + std::to_string(static_cast<int>(c.number));
        }
        if (observed != expected && ++failures <= shown_failures) {
            ADD_FAILURE() << "store " << show(x) << ": observed " << observed << ", expected "
                          << expected;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(NumberReaderAgainstReference, RoundsToExtendedThenToDouble) {
    Operands operands(14);
    int failures = 0;
    mpfr_t extended;
    mpfr_init2(extended, 64);
    for (std::uint64_t i = 0; i < cases; ++i) {
        const int digit_count = 1 + static_cast<int>(operands.raw() % 18);
        std::string digits;
        for (int d = 0; d < digit_count; ++d) digits += static_cast<char>('0' + operands.raw() % 10);
        const int exponent = operands.raw() % 4 == 0
                                 ? static_cast<int>(operands.raw() % 661) - 346
                                 : static_cast<int>(operands.raw() % 60) - 30 +
                                       (operands.raw() % 2 ? 290 - digit_count : -320);
        const bool negative = operands.raw() % 2 != 0;
        const DoubleResult observed = decimal_to_double(digits, exponent, negative);

        const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
        DoubleResult expected;
        {
            reference::ExponentRange range(reference::extended_emin, reference::extended_emax);
            const int ternary = mpfr_set_str(extended, text.c_str(), 10, MPFR_RNDN);
            mpfr_subnormalize(extended, ternary, MPFR_RNDN);
        }
        expected.value = mpfr_get_d(extended, MPFR_RNDN);  // the double range of an IEEE double
        if (std::fabs(expected.value) >= DBL_MAX) expected = {negative ? -DBL_MAX : DBL_MAX, true};
        const bool same = observed.overflow == expected.overflow &&
                          std::bit_cast<std::uint64_t>(observed.value) ==
                              std::bit_cast<std::uint64_t>(expected.value);
        if (!same && ++failures <= shown_failures) {
            ADD_FAILURE() << text << ": observed " << observed.value << (observed.overflow ? " overflow" : "")
                          << ", expected " << expected.value << (expected.overflow ? " overflow" : "");
        }
    }
    mpfr_clear(extended);
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace dipcalc
