// Seeded random inputs for the two formulas, and the comparison of the
// calculator's formulas with the MPFR reference: stored bit patterns of every
// step, or the error kind and the failing step. Header-only, shared by the
// differential tests and the benchmark.
#pragma once

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>

#include "calculator/close_wound_coil.h"
#include "calculator/loading_coil_inductance.h"
#include "differential/mpfr_reference.h"
#include "support/ending_of.h"

namespace dipcalc::differential {

class InputGenerator {
public:
    explicit InputGenerator(std::uint64_t seed) : rng_(seed) {}

    DipoleEntries dipole() {
        DipoleEntries in = realistic_dipole();
        switch (pick(20)) {
            case 0: case 1: case 2: case 3:  // anything at all
                in = {any(), any(), any(), any()};
                break;
            case 4: case 5:  // the first logarithm's argument near zero
                in.B = near(243.0f / in.F - in.D / 24.0f);
                break;
            case 6: case 7:  // the second logarithm's argument near zero, or A / 2 = B
                in.B = pick(3) == 0 ? in.A / 2.0f : near(in.A / 2.0f - in.D / 24.0f);
                break;
            case 8: {  // 234 / F - B exactly zero, sometimes with t1 = 1 as well
                static const float divisors[] = {2, 3, 4, 6, 9, 13, 18, 0.5f, 1.5f, 0.25f, 117};
                in.F = divisors[pick(11)];
                in.B = 234.0f / in.F;
                if (pick(2) == 0) in.D = (243.0f / in.F - in.B) * 12.0f;
                break;
            }
            case 9:  // frequencies so small that t16 stores as zero, or so large that it overflows
                in.F = pick(2) == 0 ? typed(1, 7, -26, -17) : typed(1, 7, 17, 22);
                if (pick(2) == 0) in.D = typed(1, 4, -25, -15);
                break;
            case 10:  // each entry from anywhere in the single range
                in = {wide(), wide(), wide(), wide()};
                break;
            case 11:  // one entry replaced by a special value
                *(&in.A + pick(4)) = special();
                break;
            default:
                break;
        }
        return in;
    }

    CoilEntries coil() {
        CoilEntries in = realistic_coil();
        switch (pick(20)) {
            case 0: case 1: case 2:
                in = {any(), any(), any()};
                break;
            case 3: case 4: {  // a negative inductance near the discriminant's sign change
                const float d = in.wire_diameter / 1000.0f;
                const float r = in.form_diameter / 2.0f;
                const float boundary = r * r * (9.0f * r + 10.0f * d) / (25.0f * d * d);
                in.wanted_inductance = -near(boundary * (1.0f + static_cast<float>(unit() - 0.5) * 1e-5f));
                break;
            }
            case 5:  // no coil form (typed twice at the coil screen)
                in.form_diameter = pick(2) == 0 ? 0.0f : -0.0f;
                if (pick(2) == 0) in.wanted_inductance = 0.0f;
                break;
            case 6:  // tiny or huge forms, wires and inductances
                in.form_diameter = typed(1, 6, pick(2) == 0 ? -30 : 10, pick(2) == 0 ? -15 : 25);
                in.wanted_inductance = typed(1, 6, -20, 30);
                break;
            case 7:
                in = {wide(), wide(), wide()};
                break;
            case 8:
                *(&in.wire_diameter + pick(3)) = special();
                break;
            case 9:  // negative entries of every kind
                in.wanted_inductance = -in.wanted_inductance * 100.0f;
                if (pick(2) == 0) in.wire_diameter = -in.wire_diameter;
                if (pick(2) == 0) in.form_diameter = -in.form_diameter;
                break;
            default:
                break;
        }
        return in;
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

    // A typed decimal: 1 to `max_digits` significant digits, a decimal
    // exponent between the bounds, read as the nearest single.
    float typed(int min_digits, int max_digits, int min_exponent, int max_exponent) {
        const int digits = min_digits + pick(max_digits - min_digits + 1);
        std::uint64_t mantissa = 1 + rng_() % 9;
        for (int i = 1; i < digits; ++i) mantissa = mantissa * 10 + rng_() % 10;
        const int exponent = min_exponent + pick(max_exponent - min_exponent + 1) - digits + 1;
        char text[48];
        std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), exponent);
        // An entry beyond the largest single is refused by the store rule,
        // so no entry is ever infinite.
        return std::min(std::strtof(text, nullptr), FLT_MAX);
    }

    float in_range(double low, double high, int digits) {
        const double value = low + (high - low) * unit();
        char text[48];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        return std::strtof(text, nullptr);
    }

    DipoleEntries realistic_dipole() {
        // Mostly coils inside both halves and inside the first logarithm's
        // limit 243 / F, some beyond.
        const int digits = 2 + pick(5);
        const float A = in_range(1, 300, digits);
        const float F = in_range(0.1, 60, digits);
        const double reach = std::min(A / 2.0, 243.0 / F) * 1.05;
        return {A, in_range(0, reach, digits), in_range(0.001, 3, digits), F};
    }

    CoilEntries realistic_coil() {
        const int digits = 2 + pick(5);
        return {in_range(3, 400, digits), in_range(0.05, 12, digits), in_range(0.01, 2000, digits)};
    }

    // Any finite single, subnormals and both zeros included.
    float any() {
        for (;;) {
            const float x = std::bit_cast<float>(static_cast<std::uint32_t>(rng_()));
            if (std::isfinite(x)) return x;
        }
    }

    // A decimal of random sign anywhere from 1E-45 to 3E+38.
    float wide() {
        const float x = typed(1, 8, -45, 38);
        return pick(2) == 0 ? -x : x;
    }

    float special() {
        static const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, FLT_MAX, -FLT_MAX,
                                       FLT_MIN, -FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN, 1e-20f,
                                       1e20f, 117.0f, 234.0f, 243.0f, 0.5f, 24.0f};
        return values[pick(sizeof values / sizeof values[0])];
    }

    // x moved by a few units in the last place either way.
    float near(float x) {
        const int steps = pick(9) - 4;
        for (int i = 0; i < steps; ++i) x = std::nextafter(x, FLT_MAX);
        for (int i = 0; i > steps; --i) x = std::nextafter(x, -FLT_MAX);
        return x;
    }

    std::mt19937_64 rng_;
};

inline std::string hex(float x) {
    char text[48];
    std::snprintf(text, sizeof text, "0x%08X (%.9g)", std::bit_cast<std::uint32_t>(x),
                  static_cast<double>(x));
    return text;
}

inline std::string hex_bits(std::uint32_t bits) { return hex(std::bit_cast<float>(bits)); }

template <std::size_t Steps>
std::string describe(const reference::Outcome<Steps>& outcome) {
    if (outcome.error != ErrorNumber::none) {
        return "error " + std::to_string(static_cast<int>(outcome.error)) + " at step " +
               std::to_string(outcome.failing_step);
    }
    return "completed";
}

// Empty when both agree; otherwise the inputs, observed and expected.
template <std::size_t Steps>
std::optional<std::string> difference(const reference::Outcome<Steps>& observed,
                                      const reference::Outcome<Steps>& expected,
                                      const std::string& inputs) {
    std::string text;
    if (observed.error != expected.error || observed.failing_step != expected.failing_step) {
        text = "observed " + describe(observed) + ", expected " + describe(expected);
    } else if (observed.error == ErrorNumber::none) {
        for (std::size_t step = 1; step <= Steps; ++step) {
            if (observed.stored[step] != expected.stored[step]) {
                text = "step " + std::to_string(step) + ": observed " +
                       hex_bits(observed.stored[step]) + ", expected " +
                       hex_bits(expected.stored[step]);
                break;
            }
        }
    }
    if (text.empty()) return std::nullopt;
    return inputs + ": " + text;
}

// Runs a formula and records it as an outcome; the poll count must match the
// failing step, or all steps.
template <std::size_t Steps, class Run>
reference::Outcome<Steps> observe(Run run) {
    reference::Outcome<Steps> observed;
    int polls = 0;
    if (const auto ending = testing::ending_of([&] { run([&] { ++polls; }, observed.stored); })) {
        observed.error = ending->number;
        observed.failing_step = ending->site.offset;
        if (polls != ending->site.offset) observed.failing_step = -polls;
    } else if (polls != static_cast<int>(Steps)) {
        observed.failing_step = -polls;
    }
    return observed;
}

// The difference, if any, and how the reference run ended.
struct Comparison {
    std::optional<std::string> difference;
    ErrorNumber error = ErrorNumber::none;
    int failing_step = 0;
};

template <std::size_t Steps>
Comparison comparison(const reference::Outcome<Steps>& observed,
                      const reference::Outcome<Steps>& expected, const std::string& inputs) {
    return {difference(observed, expected, inputs), expected.error, expected.failing_step};
}

inline Comparison compare_loading_coil(const DipoleEntries& in) {
    const auto observed = observe<17>([&](const BeforeStep& poll, auto& stored) {
        const LoadingCoilSteps steps = loading_coil_inductance(in, poll);
        for (int i = 1; i <= 17; ++i) stored[i] = std::bit_cast<std::uint32_t>(steps.t[i]);
    });
    const auto expected = reference::loading_coil(in.A, in.B, in.D, in.F);
    return comparison(observed, expected,
                      "loading coil A=" + hex(in.A) + " B=" + hex(in.B) + " D=" + hex(in.D) +
                          " F=" + hex(in.F));
}

inline Comparison compare_close_wound_coil(const CoilEntries& in) {
    const auto observed = observe<11>([&](const BeforeStep& poll, auto& stored) {
        const CoilDesign d = close_wound_coil(in, poll);
        const float values[] = {d.wire_inches, d.form_radius,    d.disc_a,    d.disc_b,
                                d.disc_root,   d.unrounded_turns, d.turns,     d.coil_length,
                                d.pi_copy,     d.wire_length_in, d.wire_length_ft};
        for (int i = 1; i <= 11; ++i) stored[i] = std::bit_cast<std::uint32_t>(values[i - 1]);
    });
    const auto expected =
        reference::close_wound_coil(in.wire_diameter, in.form_diameter, in.wanted_inductance);
    return comparison(observed, expected,
                      "close-wound coil wire=" + hex(in.wire_diameter) +
                          " form=" + hex(in.form_diameter) +
                          " inductance=" + hex(in.wanted_inductance));
}

// What one run of seeded cases found. The outcomes count how the reference
// runs ended, by formula, error number and failing step, to show what the
// inputs reached.
struct Tally {
    std::uint64_t cases = 0;
    std::uint64_t differences = 0;
    std::map<std::tuple<char, int, int>, std::uint64_t> outcomes;  // ('L' or 'C', error, step)

    void count(char formula, const Comparison& c) {
        ++outcomes[{formula, static_cast<int>(c.error), c.failing_step}];
    }
};

// Runs `count` cases of each formula from `seed`; calls report for each difference.
template <class Report>
Tally run_cases(std::uint64_t seed, std::uint64_t count, Report report) {
    InputGenerator generator(seed);
    Tally tally;
    for (std::uint64_t i = 0; i < count; ++i) {
        const Comparison dipole = compare_loading_coil(generator.dipole());
        tally.count('L', dipole);
        const Comparison coil = compare_close_wound_coil(generator.coil());
        tally.count('C', coil);
        for (const Comparison* c : {&dipole, &coil}) {
            if (c->difference) {
                ++tally.differences;
                report(*c->difference);
            }
        }
        ++tally.cases;
    }
    return tally;
}

inline std::string describe(const Tally& tally) {
    std::string text;
    for (const auto& [key, n] : tally.outcomes) {
        const auto& [formula, error, step] = key;
        text += formula == 'L' ? "loading coil " : "close-wound coil ";
        text += error == 0 ? std::string("completed") :
                             "error " + std::to_string(error) + " at step " + std::to_string(step);
        text += ": " + std::to_string(n) + "\n";
    }
    return text;
}

// The case count of a run: the environment variable when set, else the default.
inline std::uint64_t case_count(const char* variable, std::uint64_t fallback) {
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 10);
}

}  // namespace dipcalc::differential
