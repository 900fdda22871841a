// Every operation of Extended against MPFR (and, on x86, against the x87
// long double as well), on seeded operands that reach the overflow and
// subnormal ends: bit for bit, error kinds included. DIPCALC_OPERATION_CASES
// sets the cases per operation (default 1,000,000), DIPCALC_OPERATION_SEED
// the seed. A failure prints the operands, observed and expected.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "numerics/bit_cast.h"
#include "numerics/extended.h"
#include "console/numeric.h"
#include "differential/formula_comparison.h"
#include "differential/mpfr_reference.h"
#include "differential/operation_cases.h"
#include "differential/x87_reference.h"

namespace dipcalc {
namespace {

using reference::X;

// A result in the extended format, or its error.
struct Outcome {
    ErrorNumber error = ErrorNumber::none;
    bool negative = false;
    std::uint64_t significand = 0;  // top bit set, or 0
    long exponent = 0;

    // Not a plain field comparison. Once either side has an error, only the error numbers count.
    // With a zero on either side the exponents are ignored, since a zero may carry any exponent,
    // but the signs must still agree, so +0 and -0 differ. Otherwise all three fields must match,
    // which is a bit-for-bit comparison because a nonzero significand has its top bit set.
    bool operator==(const Outcome& o) const {
        if (error != ErrorNumber::none || o.error != ErrorNumber::none) return error == o.error;
        if (significand == 0 || o.significand == 0) return significand == o.significand && negative == o.negative;
        return negative == o.negative && significand == o.significand && exponent == o.exponent;
    }
};

std::string show(const Outcome& o) {
    if (o.error != ErrorNumber::none) return "error " + std::to_string(static_cast<int>(o.error));
    char text[64];
    std::snprintf(text, sizeof text, "%c0x%016llX*2^%ld", o.negative ? '-' : '+',
                  static_cast<unsigned long long>(o.significand), o.significand == 0 ? 0 : o.exponent);
    return text;
}

// The error is asked for first, and the parts are read only from a value that has not failed. The
// other fields of an error keep their defaults, which operator== does not look at.
Outcome outcome(const Extended& x) {
    if (x.failed()) return {x.error()};
    const Extended::Parts p = x.parts();
    return {ErrorNumber::none, p.negative, p.significand, p.exponent};
}

std::string show(const Extended& x) { return show(outcome(x)); }
// Lets Tally print results that are already text, as the comparison, store and reader tests pass
// them, through the same call it uses for an Outcome.
const std::string& show(const std::string& text) { return text; }

Outcome outcome(const X& x) {
    // The sign comes from MPFR's sign bit and not from the integer below, because a GMP integer
    // has no negative zero.
    Outcome o{ErrorNumber::none, mpfr_signbit(x.get()) != 0, 0, 0};
    if (mpfr_zero_p(x.get())) return o;
    mpz_t z;
    mpz_init(z);
    // Splits the value into an integer and a power of two, where the exponent belongs to the
    // integer's lowest bit. At 64 bits of precision, 1 becomes 2^63 * 2^-63: significand
    // 0x8000000000000000, exponent -63.
    o.exponent = static_cast<long>(mpfr_get_z_2exp(z, x.get()));
    mpz_abs(z, z);
    // Writes the magnitude straight into the one 64-bit field. It must fit in 64 bits, because
    // mpz_export writes as many words as the number needs.
    mpz_export(&o.significand, nullptr, 1, sizeof o.significand, 0, 0, z);
    mpz_clear(z);
    return o;
}

template <class Compute>
Outcome mpfr_outcome(Compute compute) {
    // The whole reference computation runs inside the try, conversion of the operands included, so
    // a condition raised at any point becomes an Outcome with its error number and can be compared
    // with an Extended that failed.
    try {
        return outcome(compute());
    } catch (const reference::Condition& c) {
        return {c.number};
    }
}

// Sets target to magnitude * 2^exponent, rounded to nearest at target's own precision. `ternary`
// receives the direction of that rounding (0 when exact), which callers of X::rounded hand on as
// their return value.
void set_integer(mpfr_ptr target, Unsigned128 magnitude, bool negative, long exponent, int& ternary) {
    mpz_t z;
    mpz_init(z);
    // Most significant word first, to match the order argument 1 of mpz_import; swapping the words
    // would exchange the two halves of the significand.
    const std::uint64_t words[2] = {magnitude.high, magnitude.low};
    mpz_import(z, 2, 1, sizeof words[0], 0, 0, words);
    if (negative) mpz_neg(z, z);
    ternary = mpfr_set_z_2exp(target, z, exponent, MPFR_RNDN);
    mpz_clear(z);
}

// The same value in MPFR, exactly.
X exact(const Extended& x) {
    // x must not be a failed value: its parts are read without asking for an error.
    const Extended::Parts p = x.parts();
    X r;
    int ternary = 0;
    set_integer(r.get(), Unsigned128{0, p.significand}, p.negative, p.exponent, ternary);
    // A negative zero loses its sign on the way through the GMP integer, so it is put back here.
    // Without this, results whose sign depends on a zero operand's sign would be compared with the
    // wrong reference.
    if (p.significand == 0 && p.negative) mpfr_neg(r.get(), r.get(), MPFR_RNDN);
    return r;
}

#ifdef DIPCALC_HAS_X87
Outcome outcome(const x87::Value& v) {
    if (v.error != ErrorNumber::none) return {v.error};
    const x87::Parts p = x87::parts(v.value);
    return {ErrorNumber::none, p.negative, p.significand, p.exponent};
}
#endif

const std::uint64_t cases = differential::case_count("DIPCALC_OPERATION_CASES", 1000000);
// Each test adds its own offset to this seed (1 to 7, or the operator's character code), so the
// tests draw different streams and one test can be run alone with the same operands.
const std::uint64_t seed = differential::case_count("DIPCALC_OPERATION_SEED", 20240602);

// Counts the cases of one operation and reports the first few differences.
class Tally {
public:
    explicit Tally(std::string operation) : operation_(std::move(operation)) {}
    // The verdict is given when the tally goes out of scope, so a Tally has to be a local of the
    // running test. The four operations make one per operator inside the loop, and so get one
    // printed line each.
    ~Tally() {
        std::printf("%-24s %llu cases against MPFR, %llu against x87, %llu differences\n", operation_.c_str(),
                    static_cast<unsigned long long>(mpfr_cases_), static_cast<unsigned long long>(x87_cases_),
                    static_cast<unsigned long long>(differences_));
        EXPECT_EQ(differences_, 0u) << operation_;
    }

    // Both sides have the same type: Outcomes compare by their own rule, strings by their text.
    // `inputs` is called only for a difference, so matching cases build no description, and it is
    // called before this returns, so lambdas may capture the loop's variables by reference.
    template <class Value, class Describe>
    void mpfr(const Value& observed, const Value& expected, Describe inputs) {
        ++mpfr_cases_;
        if (!(observed == expected)) report(show(observed), show(expected), "MPFR", inputs);
    }
    template <class Value, class Describe>
    void x87(const Value& observed, const Value& expected, Describe inputs) {
        ++x87_cases_;
        if (!(observed == expected)) report(show(observed), show(expected), "x87", inputs);
    }

private:
    template <class Describe>
    void report(const std::string& observed, const std::string& expected, const char* reference, Describe inputs) {
        // The count goes up before the limit is tested, so the destructor's total covers every
        // difference while only the first ten are described. MPFR and x87 share that limit.
        if (++differences_ <= 10) {
            ADD_FAILURE() << operation_ << " " << inputs() << ": observed " << observed << ", " << reference
                          << " gives " << expected;
        }
    }

    std::string operation_;
    std::uint64_t mpfr_cases_ = 0, x87_cases_ = 0, differences_ = 0;
};

std::string show_bool(bool b) { return b ? "true" : "false"; }

struct BinaryOperation {
    // Does more than label the output: it also offsets the seed, guides the choice of the second
    // operand and selects the x87 operation.
    char symbol;
    Extended (*implementation)(const Extended&, const Extended&);
    X (*reference)(const X&, const X&);
};

class ExtendedAgainstReferences : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef DIPCALC_HAS_X87
        // The x87 rounds to the precision held in its control word. At 53 bits its results would
        // differ from Extended's 64-bit significands even where both are right.
        x87::set_extended_precision();
#endif
    }
    // MPFR's exponent range is a global setting, not a property of a number. As a member of the
    // fixture, this object lives through the whole test body.
    reference::ExponentRange range_{reference::extended_emin, reference::extended_emax};
};

TEST_F(ExtendedAgainstReferences, FourOperations) {
    const BinaryOperation operations[] = {
        {'+', [](const Extended& a, const Extended& b) { return a + b; }, [](const X& a, const X& b) { return a + b; }},
        {'-', [](const Extended& a, const Extended& b) { return a - b; }, [](const X& a, const X& b) { return a - b; }},
        {'*', [](const Extended& a, const Extended& b) { return a * b; }, [](const X& a, const X& b) { return a * b; }},
        {'/', [](const Extended& a, const Extended& b) { return a / b; }, [](const X& a, const X& b) { return a / b; }},
    };
    for (const auto& op : operations) {
        // With the character code added, '+' draws from seed + 43 and '-' from seed + 45.
        differential::OperationCases operands(seed + static_cast<unsigned char>(op.symbol));
        Tally tally(std::string("a ") + op.symbol + " b");
        for (std::uint64_t i = 0; i < cases; ++i) {
            const Extended a = operands.operand();
            const Extended b = operands.partner(a, op.symbol);
            const Outcome observed = outcome(op.implementation(a, b));
            auto inputs = [&] { return show(a) + " " + op.symbol + " " + show(b); };
            tally.mpfr(observed, mpfr_outcome([&] { return op.reference(exact(a), exact(b)); }), inputs);
#ifdef DIPCALC_HAS_X87
            const long double x = x87::from(a), y = x87::from(b);
            // Division goes through a function that gets both operands, because the quotient alone
            // would not tell a zero divisor from an overflow: it is infinite in both cases.
            const x87::Value r = op.symbol == '+'   ? x87::checked(x + y)
                                 : op.symbol == '-' ? x87::checked(x - y)
                                 : op.symbol == '*' ? x87::checked(x * y)
                                                    : x87::divide(x, y);
            tally.x87(observed, outcome(r), inputs);
#endif
        }
    }
}

TEST_F(ExtendedAgainstReferences, Comparisons) {
    differential::OperationCases operands(seed + 1);
    Tally tally("a < b, a == b");
    for (std::uint64_t i = 0; i < cases; ++i) {
        const Extended a = operands.operand();
        // Independent draws would hardly ever be equal, so a quarter of the pairs are a with
        // itself, three eighths a with -a, and three eighths a with a partner. For a zero, the
        // pair a and -a checks that +0 and -0 compare as equal.
        const Extended b = operands.raw() % 4 == 0 ? a : operands.raw() % 2 ? -a : operands.partner(a, '-');
        // Both answers are joined into one text, such as "truefalse", so a pair counts as one case
        // and a difference shows which of the two comparisons failed.
        const std::string observed = show_bool(a < b) + show_bool(a == b);
        const X x = exact(a), y = exact(b);
        auto inputs = [&] { return show(a) + " and " + show(b); };
        tally.mpfr(observed, show_bool(mpfr_less_p(x.get(), y.get())) + show_bool(mpfr_equal_p(x.get(), y.get())),
                   inputs);
    }
}

TEST_F(ExtendedAgainstReferences, SquareRootAndFloor) {
    differential::OperationCases operands(seed + 2);
    Tally roots("square_root"), floors("floor_value");
    for (std::uint64_t i = 0; i < cases; ++i) {
        const Extended x = operands.operand();
        auto inputs = [&] { return show(x); };
        const Outcome root = outcome(square_root(x)), floor = outcome(floor_value(x));
        roots.mpfr(root, mpfr_outcome([&] { return reference::root(exact(x)); }), inputs);
        floors.mpfr(floor, mpfr_outcome([&] { return reference::floor_of(exact(x)); }), inputs);
#ifdef DIPCALC_HAS_X87
        roots.x87(root, outcome(x87::root(x87::from(x))), inputs);
        floors.x87(floor, outcome(x87::checked(std::floor(x87::from(x)))), inputs);
#endif
    }
}

// The C library's logl is not correctly rounded, so the logarithm has MPFR
// alone for a reference.
TEST_F(ExtendedAgainstReferences, Logarithm) {
    differential::OperationCases operands(seed + 3);
    Tally tally("natural_log");
    for (std::uint64_t i = 0; i < cases; ++i) {
        Extended x = operands.operand();
        // Three quarters of the draws have a negative sign removed. The last quarter keeps its
        // sign, so the error for a negative argument is still compared.
        if (operands.raw() % 4 != 0 && x.is_negative()) x = -x;  // mostly valid arguments
        tally.mpfr(outcome(natural_log(x)), mpfr_outcome([&] { return reference::ln(exact(x)); }),
                   [&] { return show(x); });
    }
}

TEST_F(ExtendedAgainstReferences, RoundingOfAWideSignificand) {
    differential::OperationCases operands(seed + 4);
    Tally tally("from_parts (128 bits)");
    for (std::uint64_t i = 0; i < cases; ++i) {
        const auto w = operands.wide();
        const Outcome observed = outcome(Extended::from_parts(w.negative, w.significand, w.exponent));
        // The reference is rounded from the full 128-bit integer, not from an Extended, so the
        // rounding in from_parts is checked against an independent one. X::rounded gets the
        // ternary value as the lambda's result.
        const Outcome expected = mpfr_outcome([&] {
            return X::rounded([&](mpfr_ptr r) {
                int ternary = 0;
                set_integer(r, w.significand, w.negative, w.exponent, ternary);
                return ternary;
            });
        });
        tally.mpfr(observed, expected, [&] {
            char text[80];
            std::snprintf(text, sizeof text, "%c0x%016llX%016llX*2^%d", w.negative ? '-' : '+',
                          static_cast<unsigned long long>(w.significand.high),
                          static_cast<unsigned long long>(w.significand.low), w.exponent);
            return std::string(text);
        });
    }
}

TEST_F(ExtendedAgainstReferences, DecimalValues) {
    differential::OperationCases operands(seed + 5);
    Tally tally("from_decimal");
    for (std::uint64_t i = 0; i < cases; ++i) {
        const auto d = operands.decimal();
        // The digits are a whole number and the exponent applies to the last of them: "125" with
        // exponent -2 is "125e-2", or 1.25. The text and the three arguments of from_decimal must
        // name the same number, since MPFR reads only the text.
        const std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
        const Outcome observed = outcome(Extended::from_decimal(d.digits, d.exponent, d.negative));
        auto inputs = [&] { return text; };
        tally.mpfr(observed, mpfr_outcome([&] {
                       return X::rounded([&](mpfr_ptr r) { return mpfr_strtofr(r, text.c_str(), nullptr, 10, MPFR_RNDN); });
                   }),
                   inputs);
#ifdef DIPCALC_HAS_X87
        tally.x87(observed, outcome(x87::decimal(d.digits, d.exponent, d.negative)), inputs);
#endif
    }
}

// A value rounded once into a narrower binary format by MPFR.
template <class Result>
Result narrowed(const Extended& x, int precision, mpfr_exp_t emin, mpfr_exp_t emax,
                Result (*get)(mpfr_srcptr, mpfr_rnd_t)) {
    mpfr_t s;
    mpfr_init2(s, precision);
    const X value = exact(x);
    // Rounds to the narrower precision while the caller's wide exponent range still holds. The
    // ternary value remembers the direction, which the steps below need.
    int ternary = mpfr_set(s, value.get(), MPFR_RNDN);
    Result result{};
    {
        // MPFR significands lie in [1/2, 1), so the bounds are one higher than the usual
        // exponents: a double's smallest subnormal, 2^-1074, is 1/2 * 2^-1073, which makes emin
        // -1073. The range is narrowed only after exact() has built the value, which may lie far
        // outside it.
        reference::ExponentRange range(emin, emax);
        // Brings a value outside the new range to what rounding gives there, such as infinity
        // above emax.
        ternary = mpfr_check_range(s, ternary, MPFR_RNDN);
        // Subnormals have fewer bits, so the value may have to be rounded again. With the ternary
        // value MPFR corrects for the first rounding, and the result is as if rounded once.
        mpfr_subnormalize(s, ternary, MPFR_RNDN);
        result = get(s, MPFR_RNDN);
    }
    mpfr_clear(s);
    return result;
}

// The bit pattern is part of the compared text, so +0 and -0 count as different.
std::string bits_of(double d) {
    char text[48];
    std::snprintf(text, sizeof text, "0x%016llX (%.17g)", static_cast<unsigned long long>(bit_cast<std::uint64_t>(d)), d);
    return text;
}

std::string stored_text(const SingleResult& s) {
    return s.error == ErrorNumber::none ? differential::hex(s.value) : "error " + std::to_string(static_cast<int>(s.error));
}

TEST_F(ExtendedAgainstReferences, StoreRuleAndDouble) {
    differential::OperationCases operands(seed + 6);
    Tally stores("store to a single"), doubles("to_double");
    for (std::uint64_t i = 0; i < cases; ++i) {
        // Around the largest single and double, their subnormal ranges, and
        // ties of a single.
        const std::uint64_t top = operands.raw() | 1ull << 63;
        const int spread = static_cast<int>(operands.raw() % 60);
        // The first two entries lie within two units of the overflow ties. 0xFFFFFF8000000000 *
        // 2^64 is 2^128 - 2^103, halfway between the largest single and 2^128; the second is
        // 2^1024 - 2^970, the same point for a double. The next two start at half the smallest
        // subnormal, 2^-150 and 2^-1075, and reach up into the normal numbers.
        const Extended::Parts near[] = {{false, 0xFFFFFF8000000000ull + operands.raw() % 5 - 2, 64},
                                        {false, 0xFFFFFFFFFFFFFC00ull + operands.raw() % 5 - 2, 960},
                                        {false, top, -149 - 64 + spread / 2},
                                        {false, top, -1074 - 64 + spread},
                                        {false, (top & ~0ull << 39) | 1ull << 38, spread * 3 - 90}};
        // Five of eight cases come from the table, with a sign drawn below in place of the table's
        // own; the other three are general operands.
        const std::uint64_t which = operands.raw() % 8;
        Extended x = which < 5 ? Extended::from_parts(operands.raw() % 2 != 0, near[which].significand, near[which].exponent)
                               : operands.operand();
        auto inputs = [&] { return show(x); };

        const SingleResult stored = single_from_extended(x);
        std::string expected;
        // The expected side is text here, so the condition is caught on the spot and worded
        // exactly as stored_text words an error.
        try {
            expected = differential::hex(reference::store(exact(x)));
        } catch (const reference::Condition& c) {
            expected = "error " + std::to_string(static_cast<int>(c.number));
        }
        stores.mpfr(stored_text(stored), expected, inputs);
        // to_double is compared without an error number, so a value too large is expected as
        // infinity. The tie 2^1024 - 2^970 rounds to even, up to 2^1024, and so is already
        // infinite.
        doubles.mpfr(bits_of(x.to_double()), bits_of(narrowed<double>(x, 53, -1073, 1024, mpfr_get_d)), inputs);
#ifdef DIPCALC_HAS_X87
        const long double v = x87::from(x);
        doubles.x87(bits_of(x.to_double()), bits_of(static_cast<double>(v)), inputs);
        // A cast to float gives no error number to compare, so cases the store rule refuses are
        // left out, and the x87 count can be lower than the MPFR count.
        if (stored.error == ErrorNumber::none) stores.x87(differential::hex(stored.value), differential::hex(static_cast<float>(v)), inputs);
#endif
    }
}

TEST_F(ExtendedAgainstReferences, NumberReaderRoundsToExtendedThenToDouble) {
    differential::OperationCases operands(seed + 7);
    Tally tally("decimal_to_double");
    for (std::uint64_t i = 0; i < cases; ++i) {
        auto d = operands.decimal();
        // Only shortens, never pads. The digits and exponent are cut to the reader's limits before
        // both the call and the text, so both sides still see the same number.
        d.digits.resize(std::min<std::size_t>(d.digits.size(), 18));
        d.exponent = std::clamp(d.exponent, -346, 314);
        const DoubleResult observed = decimal_to_double(d.digits, d.exponent, d.negative);
        const std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
        // Starts as an overflow and is replaced only by a value below DBL_MAX. A number that
        // rounds to exactly DBL_MAX therefore counts as an overflow too.
        DoubleResult expected{d.negative ? -DBL_MAX : DBL_MAX, true};
        try {
            const X formed = X::rounded([&](mpfr_ptr r) { return mpfr_strtofr(r, text.c_str(), nullptr, 10, MPFR_RNDN); });
            // The second of two roundings, which can differ from a single one. 1 + 2^-53 + 2^-70
            // becomes 1 + 2^-53 at 64 bits, then 1 by the tie to even, while rounding directly to
            // a double would give 1 + 2^-52.
            const double value = mpfr_get_d(formed.get(), MPFR_RNDN);  // the double range of an IEEE double
            if (std::fabs(value) < DBL_MAX) expected = {value, false};
        } catch (const reference::Condition&) {
        }
        auto show_result = [](const DoubleResult& r) { return bits_of(r.value) + (r.overflow ? " overflow" : ""); };
        tally.mpfr(show_result(observed), show_result(expected), [&] { return text; });
    }
}

}  // namespace
}  // namespace dipcalc
