// An independent slow reference for the numerics, built on GNU MPFR: every
// extended operation is one MPFR operation at 64-bit precision, rounded to
// nearest, in the exponent range of the double-extended format; every store
// to a single rounds once to 24 bits in the exponent range of binary32 with
// gradual underflow (mpfr_subnormalize). Conditions are checked before or
// after each operation, by the design's rules, and end the evaluation.
//
// Header-only, so that the differential tests and the benchmark share it.
#pragma once

#include <mpfr.h>

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "console/endings.h"

namespace dipcalc::reference {

// The exponent ranges in MPFR's convention (value = 0.m * 2^e, m in [1/2, 1)).
inline constexpr mpfr_exp_t extended_emin = -16444;  // 2^-16445, the smallest subnormal
inline constexpr mpfr_exp_t extended_emax = 16384;
inline constexpr mpfr_exp_t single_emin = -148;  // 2^-149
inline constexpr mpfr_exp_t single_emax = 128;

struct Condition {
    ErrorNumber number;
};

// A value at extended precision; each operator is one rounded MPFR operation.
class X {
public:
    X() { mpfr_init2(v_, 64); }
    explicit X(float f) : X() { mpfr_set_flt(v_, f, MPFR_RNDN); }
    explicit X(double d) : X() { mpfr_set_d(v_, d, MPFR_RNDN); }
    X(const X& other) : X() { mpfr_set(v_, other.v_, MPFR_RNDN); }
    X& operator=(const X& other) {
        mpfr_set(v_, other.v_, MPFR_RNDN);
        return *this;
    }
    ~X() { mpfr_clear(v_); }

    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }

    // Rounds the exact result of `operation` into the extended format and
    // checks for overflow.
    template <class Operation>
    static X rounded(Operation operation) {
        X r;
        int ternary = operation(r.v_);
        ternary = mpfr_check_range(r.v_, ternary, MPFR_RNDN);
        mpfr_subnormalize(r.v_, ternary, MPFR_RNDN);
        if (mpfr_inf_p(r.v_)) throw Condition{ErrorNumber::overflow};
        return r;
    }

private:
    mpfr_t v_;
};

inline X operator+(const X& a, const X& b) {
    return X::rounded([&](mpfr_ptr r) { return mpfr_add(r, a.get(), b.get(), MPFR_RNDN); });
}
inline X operator-(const X& a, const X& b) {
    return X::rounded([&](mpfr_ptr r) { return mpfr_sub(r, a.get(), b.get(), MPFR_RNDN); });
}
inline X operator*(const X& a, const X& b) {
    return X::rounded([&](mpfr_ptr r) { return mpfr_mul(r, a.get(), b.get(), MPFR_RNDN); });
}
inline X operator/(const X& a, const X& b) {
    if (mpfr_zero_p(b.get())) {
        throw Condition{mpfr_zero_p(a.get()) ? ErrorNumber::overflow : ErrorNumber::division_by_zero};
    }
    return X::rounded([&](mpfr_ptr r) { return mpfr_div(r, a.get(), b.get(), MPFR_RNDN); });
}
inline X squared(const X& a) {
    return X::rounded([&](mpfr_ptr r) { return mpfr_sqr(r, a.get(), MPFR_RNDN); });
}
inline X ln(const X& a) {
    if (mpfr_sgn(a.get()) <= 0) throw Condition{ErrorNumber::illegal_function_call};
    return X::rounded([&](mpfr_ptr r) { return mpfr_log(r, a.get(), MPFR_RNDN); });
}
inline X root(const X& a) {
    if (mpfr_sgn(a.get()) < 0) throw Condition{ErrorNumber::illegal_function_call};
    return X::rounded([&](mpfr_ptr r) { return mpfr_sqrt(r, a.get(), MPFR_RNDN); });
}
inline X floor_of(const X& a) {
    return X::rounded([&](mpfr_ptr r) { return mpfr_floor(r, a.get()); });
}

// The current exponent range, set for the life of the object.
class ExponentRange {
public:
    ExponentRange(mpfr_exp_t emin, mpfr_exp_t emax)
        : saved_emin_(mpfr_get_emin()), saved_emax_(mpfr_get_emax()) {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    ~ExponentRange() {
        mpfr_set_emin(saved_emin_);
        mpfr_set_emax(saved_emax_);
    }
    ExponentRange(const ExponentRange&) = delete;
    ExponentRange& operator=(const ExponentRange&) = delete;

private:
    mpfr_exp_t saved_emin_, saved_emax_;
};

// The store to a single: one rounding to 24 bits, then the range of binary32.
inline float store(const X& value) {
    mpfr_t s;
    mpfr_init2(s, 24);
    int ternary = mpfr_set(s, value.get(), MPFR_RNDN);  // exponent is still the wide one
    float result = 0.0f;
    bool overflow = false;
    {
        ExponentRange single(single_emin, single_emax);
        ternary = mpfr_check_range(s, ternary, MPFR_RNDN);
        mpfr_subnormalize(s, ternary, MPFR_RNDN);
        overflow = mpfr_inf_p(s) != 0;
        result = mpfr_get_flt(s, MPFR_RNDN);
    }
    mpfr_clear(s);
    if (overflow) throw Condition{ErrorNumber::overflow};
    return result;
}

// What a formula did: the stored bit patterns of its steps (index = step
// number), or the error and the step that raised it.
template <std::size_t Steps>
struct Outcome {
    std::array<std::uint32_t, Steps + 1> stored{};
    ErrorNumber error = ErrorNumber::none;
    int failing_step = 0;
};

inline float pi_single() { return std::bit_cast<float>(0x40490FDBu); }

// The loading-coil formula, written from its table.
inline Outcome<17> loading_coil(float a_in, float b_in, float d_in, float f_in) {
    ExponentRange extended(extended_emin, extended_emax);
    Outcome<17> out;
    const X A(a_in), B(b_in), D(d_in), F(f_in);
    const X c1(1.0f), c2(2.0f), c24(24.0f), c68(68.0f), c234(234.0f), c243(243.0f);
    const X million(1000000.0), pi(pi_single());
    std::array<X, 18> t;
    int step = 0;
    auto put = [&](int number, const X& value) {
        const float stored = store(value);
        t[number] = X(stored);
        out.stored[number] = std::bit_cast<std::uint32_t>(stored);
    };
    // `step` is set before each expression: a condition can arise while it
    // is evaluated, before its store.
    try {
        step = 1; put(1, ((c243 / F - B) / D) * c24 - c1);
        step = 2; put(2, ln(t[1]));
        step = 3; put(3, c1 - ((F * B) / c234));
        step = 4; put(4, squared(t[3]) - c1);
        step = 5; put(5, t[4] * t[2]);
        step = 6; put(6, t[5] / ((c234 / F) - B));
        step = 7; put(7, ((A / c2 - B) / D) * c24 - c1);
        step = 8; put(8, ln(t[7]));
        step = 9; put(9, (F * A) / c2);
        step = 10; put(10, t[9] - (F * B));
        step = 11; put(11, t[10] / c234);
        step = 12; put(12, (squared(t[11]) - c1) * t[8]);
        step = 13; put(13, t[12] / ((A / c2) - B));
        step = 14; put(14, t[6] - t[13]);
        step = 15; put(15, pi);
        step = 16; put(16, ((squared(t[15]) * squared(F)) * c68) / million);
        step = 17; put(17, (c1 / t[16]) * t[14]);
    } catch (const Condition& condition) {
        out.error = condition.number;
        out.failing_step = step;
    }
    return out;
}

// The close-wound coil formula, written from its table; step 6 stores the
// unrounded turns, step 7 the rounded ones.
inline Outcome<11> close_wound_coil(float wire_in, float form_in, float inductance_in) {
    ExponentRange extended(extended_emin, extended_emax);
    Outcome<11> out;
    const X wire_diameter(wire_in), form_diameter(form_in), L(inductance_in);
    const X c2(2.0f), c4(4.0f), c9(9.0f), c10(10.0f), c12(12.0f), c100(100.0f), c1000(1000.0f);
    const X half(0.5f), pi(pi_single());
    std::array<X, 12> s;
    int step = 0;
    auto put = [&](int number, const X& value) {
        const float stored = store(value);
        s[number] = X(stored);
        out.stored[number] = std::bit_cast<std::uint32_t>(stored);
    };
    try {
        // s[1] wire_inches, s[2] form_radius, s[3] disc_a, s[4] disc_b,
        // s[5] disc_root, s[6]/s[7] turns, s[8] coil_length, s[9] pi_copy,
        // s[10] wire_length_in, s[11] wire_length_ft.
        step = 1; put(1, wire_diameter / c1000);
        step = 2; put(2, form_diameter / c2);
        step = 3; put(3, (squared(s[1]) * c100) * squared(L));
        step = 4; put(4, ((squared(s[2]) * c4) * L) * ((c9 * s[2]) + (c10 * s[1])));
        step = 5; put(5, root(s[3] + s[4]));
        step = 6; put(6, ((c10 * s[1]) * L + s[5]) / (squared(s[2]) * c2));
        step = 7; put(7, floor_of((c100 * s[6]) + half) / c100);
        step = 8; put(8, s[1] * s[7]);
        step = 9; put(9, pi);
        step = 10; put(10, (form_diameter * s[9]) * s[7]);
        step = 11; put(11, s[10] / c12);
    } catch (const Condition& condition) {
        out.error = condition.number;
        out.failing_step = step;
    }
    return out;
}

}  // namespace dipcalc::reference
