// The cost of one pass of both formulas (17 loading-coil steps and 11
// close-wound-coil steps) with the software extended type, against the same
// steps in the x87 long double that the program once used (x86 only). The
// steps are written once, over the number type; the calculator's own
// formula functions (step table, error sites, break poll) are timed too.
// Goal: the software type at most 3 times the x87 pass.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "calculator/close_wound_coil.h"
#include "calculator/loading_coil_inductance.h"
#include "numerics/bit_cast.h"
#include "numerics/extended.h"
#include "console/numeric.h"
#include "differential/formula_comparison.h"
#include "differential/x87_reference.h"

namespace {

using dipcalc::ErrorNumber;
using dipcalc::Extended;

// The store rule over either type: a failed step ends the pass.
struct Failed {};

float store(const Extended& x) {
    const dipcalc::SingleResult r = dipcalc::single_from_extended(x);
    if (r.error != ErrorNumber::none) throw Failed{};
    return r.value;
}

#if defined(__x86_64__) || defined(__i386__)
#define HAS_X87 1
// The x87 extended type with the same conditions as Extended.
struct X87 {
    long double v = 0.0L;
    ErrorNumber error = ErrorNumber::none;
    X87() = default;
    explicit X87(float f) : v(f) {}
    explicit X87(double d) : v(d) {}
    static X87 of(long double v) {
        X87 r;
        r.v = v;
        if (std::isinf(v)) r.error = ErrorNumber::overflow;
        return r;
    }
};
X87 first_error(const X87& a, const X87& b) {
    X87 r;
    r.error = a.error != ErrorNumber::none ? a.error : b.error;
    return r;
}
bool failed(const X87& a, const X87& b) { return a.error != ErrorNumber::none || b.error != ErrorNumber::none; }
X87 operator+(const X87& a, const X87& b) { return failed(a, b) ? first_error(a, b) : X87::of(a.v + b.v); }
X87 operator-(const X87& a, const X87& b) { return failed(a, b) ? first_error(a, b) : X87::of(a.v - b.v); }
X87 operator*(const X87& a, const X87& b) { return failed(a, b) ? first_error(a, b) : X87::of(a.v * b.v); }
X87 operator/(const X87& a, const X87& b) {
    if (failed(a, b)) return first_error(a, b);
    if (b.v == 0.0L) {
        X87 r;
        r.error = a.v == 0.0L ? ErrorNumber::overflow : ErrorNumber::division_by_zero;
        return r;
    }
    return X87::of(a.v / b.v);
}
X87 illegal(const X87& x) {
    X87 r;
    r.error = x.error != ErrorNumber::none ? x.error : ErrorNumber::illegal_function_call;
    return r;
}
X87 natural_log(const X87& x) {
    if (x.error != ErrorNumber::none || !(x.v > 0.0L)) return illegal(x);
    return X87::of(std::log(x.v));  // logl: cheaper than a correctly rounded logarithm
}
X87 square_root(const X87& x) {
    if (x.error != ErrorNumber::none || x.v < 0.0L) return illegal(x);
    return X87::of(std::sqrt(x.v));
}
X87 floor_value(const X87& x) { return x.error != ErrorNumber::none ? x : X87::of(std::floor(x.v)); }
X87 power(const X87& x, int) { return x * x; }
float store(const X87& x) {
    if (x.error != ErrorNumber::none || std::fabs(x.v) >= 0x1.ffffffp127L) throw Failed{};
    return static_cast<float>(x.v);
}
#endif

// Both formulas, step by step as the calculator evaluates them; the sum of
// the stored bits keeps the compiler from dropping any step.
template <class T>
std::uint32_t formula_pass(const dipcalc::DipoleEntries& d, const dipcalc::CoilEntries& c) {
    using dipcalc::natural_log;
    using dipcalc::square_root;
    using dipcalc::floor_value;
    using dipcalc::power;
    const T c1(1.0f), c2(2.0f), c4(4.0f), c9(9.0f), c10(10.0f), c12(12.0f), c24(24.0f), c68(68.0f), c100(100.0f),
        c234(234.0f), c243(243.0f), c1000(1000.0f), half(0.5f), million(1000000.0),
        pi(dipcalc::bit_cast<float>(0x40490FDBu));
    std::uint32_t sum = 0;
    T t[18];
    auto put = [&](T* target, const T& value) {
        const float stored = store(value);
        sum += dipcalc::bit_cast<std::uint32_t>(stored);
        *target = T(stored);
    };
    try {
        const T A(d.A), B(d.B), D(d.D), F(d.F);
        put(&t[1], ((c243 / F - B) / D) * c24 - c1);
        put(&t[2], natural_log(t[1]));
        put(&t[3], c1 - ((F * B) / c234));
        put(&t[4], power(t[3], 2) - c1);
        put(&t[5], t[4] * t[2]);
        put(&t[6], t[5] / ((c234 / F) - B));
        put(&t[7], ((A / c2 - B) / D) * c24 - c1);
        put(&t[8], natural_log(t[7]));
        put(&t[9], (F * A) / c2);
        put(&t[10], t[9] - (F * B));
        put(&t[11], t[10] / c234);
        put(&t[12], (power(t[11], 2) - c1) * t[8]);
        put(&t[13], t[12] / ((A / c2) - B));
        put(&t[14], t[6] - t[13]);
        put(&t[15], pi);
        put(&t[16], ((power(t[15], 2) * power(F, 2)) * c68) / million);
        put(&t[17], (c1 / t[16]) * t[14]);
    } catch (const Failed&) {
    }
    try {
        const T wire(c.wire_diameter), form(c.form_diameter), L(c.wanted_inductance);
        put(&t[1], wire / c1000);
        put(&t[2], form / c2);
        put(&t[3], (power(t[1], 2) * c100) * power(L, 2));
        put(&t[4], ((power(t[2], 2) * c4) * L) * ((c9 * t[2]) + (c10 * t[1])));
        put(&t[5], square_root(t[3] + t[4]));
        put(&t[6], ((c10 * t[1]) * L + t[5]) / (power(t[2], 2) * c2));
        put(&t[7], floor_value((c100 * t[6]) + half) / c100);
        put(&t[8], t[1] * t[7]);
        put(&t[9], pi);
        put(&t[10], (form * t[9]) * t[7]);
        put(&t[11], t[10] / c12);
    } catch (const Failed&) {
    }
    return sum;
}

std::uint32_t calculator_pass(const dipcalc::DipoleEntries& d, const dipcalc::CoilEntries& c) {
    std::uint32_t sum = 0;
    try {
        sum += dipcalc::bit_cast<std::uint32_t>(dipcalc::loading_coil_inductance(d, {}).t[17]);
    } catch (const dipcalc::ProgramEnding&) {
    }
    try {
        sum += dipcalc::bit_cast<std::uint32_t>(dipcalc::close_wound_coil(c, {}).wire_length_ft);
    } catch (const dipcalc::ProgramEnding&) {
    }
    return sum;
}

struct Inputs {
    std::vector<dipcalc::DipoleEntries> dipoles;
    std::vector<dipcalc::CoilEntries> coils;
};

// Nanoseconds per pass of both formulas, the best of a few rounds.
template <class Pass>
double nanoseconds_per_pass(const Inputs& in, Pass pass, std::uint32_t& checksum) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < in.dipoles.size(); ++i) checksum += pass(in.dipoles[i], in.coils[i]);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ns / static_cast<double>(in.dipoles.size()));
    }
    return best;
}

}  // namespace

int main() {
#ifdef HAS_X87
    dipcalc::x87::set_extended_precision();
#endif
    // Entries as users type them: the generator's realistic share dominates.
    dipcalc::differential::InputGenerator generator(20240603);
    Inputs in;
    for (int i = 0; i < 200000; ++i) {
        in.dipoles.push_back(generator.dipole());
        in.coils.push_back(generator.coil());
    }
    std::uint32_t checksum = 0;
    const double software = nanoseconds_per_pass(in, formula_pass<Extended>, checksum);
    const double calculator = nanoseconds_per_pass(in, calculator_pass, checksum);
    std::printf("formula pass, software extended type: %.0f ns (both formulas, %zu seeded entries)\n", software,
                in.dipoles.size());
    std::printf("formula pass, the calculator's own step functions: %.0f ns\n", calculator);
#ifdef HAS_X87
    const double x87 = nanoseconds_per_pass(in, formula_pass<X87>, checksum);
    std::printf("formula pass, x87 long double: %.0f ns\n", x87);
    std::printf("software / x87: %.2fx (goal: at most 3x)\n", software / x87);
#else
    std::printf("no x87 on this CPU: no hardware comparison\n");
#endif
    std::printf("(checksum %08X)\n", checksum);
    return 0;
}
