// A self-check of the numerics that needs no library beyond the C++ runtime,
// for CPUs and runtimes where the unit and differential tests cannot run
// (riscv64 under qemu, WebAssembly under node). Seeded cases of both formulas
// (through the calculator's own step functions), of the number reader, of the
// extended operations and of the digits every formatted number starts from,
// folded into one digest per kind. The host's run is the reference: the same
// seed must give the same digests everywhere.
//
//   selfcheck [--cases N] [--seed S] [--list]
//
// --list prints every case's results instead, one line each, to find the
// first case where two machines differ.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calculator/close_wound_coil.h"
#include "calculator/loading_coil_inductance.h"
#include "numerics/bit_cast.h"
#include "numerics/decimal_expansion.h"
#include "numerics/extended.h"
#include "console/numeric.h"
#include "support/ending_of.h"

namespace dipcalc {
namespace {

// SplitMix64: the same numbers from the same seed with any standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int pick(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// FNV-1a over the results of one kind of case; the line of one case in --list.
class Digest {
public:
    explicit Digest(const char* kind, bool list) : kind_(kind), list_(list) {}
    void add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
        }
        if (list_) line_ += " " + hex(value);
    }
    void end_case(std::uint64_t index) {
        if (!list_) return;
        std::printf("%s %llu%s\n", kind_, static_cast<unsigned long long>(index), line_.c_str());
        line_.clear();
    }
    void print() const {
        if (!list_) std::printf("%-10s %016llX\n", kind_, static_cast<unsigned long long>(hash_));
    }

private:
    static std::string hex(std::uint64_t v) {
        char text[24];
        std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(v));
        return text;
    }
    const char* kind_;
    bool list_;
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
    std::string line_;
};

std::uint32_t bits(float x) { return bit_cast<std::uint32_t>(x); }

// A typed decimal of 1 to `digits` digits with its exponent in [low, high],
// stored by the store rule as the entries are (0 where it does not fit).
float typed(Random& r, int digits, int low, int high) {
    std::string text;
    const int count = 1 + r.pick(digits);
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + (i == 0 ? 1 + r.pick(9) : r.pick(10)));
    // One draw per statement: the order of a call's arguments differs between compilers.
    const int exponent = low + r.pick(high - low + 1) - count + 1;
    const bool negative = r.pick(8) == 0;
    const SingleResult s = single_from_extended(Extended::from_decimal(text, exponent, negative));
    return s.error == ErrorNumber::none ? s.value : 0.0f;
}

float any_single(Random& r) {
    for (;;) {
        const std::uint32_t b = static_cast<std::uint32_t>(r.next());
        if (((b >> 23) & 0xFF) != 0xFF) return bit_cast<float>(b);
    }
}

float entry(Random& r, float low, float high) {
    switch (r.pick(20)) {
        case 0: return any_single(r);
        case 1: return typed(r, 8, -45, 38);
        default: {  // low + (high - low) * u, u with 24 bits, as typed to a few digits
            const float u = static_cast<float>(r.next() >> 40) * 0x1p-24f;
            const Extended value = Extended(low) + (Extended(high) - Extended(low)) * Extended(u);
            const DecimalDigits d = round_digits(significant_digits(value.to_float()), 2 + r.pick(5));
            return single_from_extended(Extended::from_decimal(d.digits, d.exponent - static_cast<int>(d.digits.size()), false)).value;
        }
    }
}

template <class Run>
void fold_formula(Digest& digest, Run run) {
    int steps = 0;
    if (const auto ending = testing::ending_of([&] { run([&] { ++steps; }); })) {
        digest.add(static_cast<std::uint64_t>(ending->number) << 32 | ending->site.offset);
    }
    digest.add(static_cast<std::uint64_t>(steps));
}

void check_formulas(Random& r, Digest& digest, std::uint64_t i) {
    DipoleEntries d{entry(r, 1, 300), 0, entry(r, 0.001f, 3), entry(r, 0.1f, 60)};
    // Coils mostly inside both halves and inside the first logarithm's limit 243 / F.
    const float half = d.A / 2, limit = (Extended(243.0f) / Extended(d.F)).to_float();
    d.B = entry(r, 0, (half < limit ? half : limit) * 1.05f);
    if (r.pick(4) == 0) {  // the first logarithm's argument near zero, where B nears 243 / F
        d.B = (Extended(243.0f) / Extended(d.F) - Extended(d.D) / Extended(24.0f)).to_float();
    }
    fold_formula(digest, [&](const BeforeStep& poll) {
        const LoadingCoilSteps s = loading_coil_inductance(d, poll);
        for (int step = 1; step <= 17; ++step) digest.add(bits(s.t[static_cast<std::size_t>(step)]));
    });
    const CoilEntries c{entry(r, 3, 400), entry(r, 0.05f, 12), entry(r, 0.01f, 2000)};
    fold_formula(digest, [&](const BeforeStep& poll) {
        const CoilDesign s = close_wound_coil(c, poll);
        for (const float v : {s.wire_inches, s.form_radius, s.disc_a, s.disc_b, s.disc_root, s.unrounded_turns,
                              s.turns, s.coil_length, s.pi_copy, s.wire_length_in, s.wire_length_ft}) {
            digest.add(bits(v));
        }
    });
    digest.end_case(i);
}

void check_reader(Random& r, Digest& digest, std::uint64_t i) {
    std::string digits;
    const int count = 1 + r.pick(18);
    for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + r.pick(10));
    // Anywhere the reader goes, or next to the largest double or the smallest ones.
    int exponent = r.pick(661) - 346;
    const int edge = r.pick(3);
    if (edge == 1) exponent = 308 - count + r.pick(3);
    if (edge == 2) exponent = -324 - count + r.pick(3);
    const DoubleResult v = decimal_to_double(digits, exponent, r.pick(2) == 0);
    digest.add(bit_cast<std::uint64_t>(v.value));
    digest.add(v.overflow ? 1 : 0);
    digest.end_case(i);
}

Extended operand(Random& r) {
    const int exponent = r.pick(4) == 0 ? r.pick(32800) - 16400 - 63 : r.pick(200) - 100 - 63;
    const bool negative = r.pick(2) == 0;
    return Extended::from_parts(negative, r.next() | 1ull << 63, exponent);
}

void fold(Digest& digest, const Extended& x) {
    const Extended::Parts p = x.parts();
    digest.add(static_cast<std::uint64_t>(x.error()) << 32 | (p.negative ? 1u : 0u));
    digest.add(p.significand);
    digest.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(p.exponent)));
}

void check_operations(Random& r, Digest& digest, std::uint64_t i) {
    const Extended a = operand(r), b = operand(r);
    for (const Extended& x : {a + b, a - b, a * b, a / b, square_root(a), natural_log(a), floor_value(a)}) fold(digest, x);
    digest.add(bits(single_from_extended(a).value));
    digest.add(bit_cast<std::uint64_t>(a.to_double()));
    digest.end_case(i);
}

void check_digits(Random& r, Digest& digest, std::uint64_t i) {
    const DecimalDigits d = significant_digits(any_single(r));
    for (const char c : d.digits) digest.add(static_cast<std::uint64_t>(c));
    digest.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(d.exponent)));
    digest.end_case(i);
}

}  // namespace
}  // namespace dipcalc

int main(int argc, char** argv) {
    std::uint64_t cases = 20000, seed = 1;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cases") == 0 && i + 1 < argc) {
            cases = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--list") == 0) {
            list = true;
        } else {
            std::fprintf(stderr, "usage: selfcheck [--cases N] [--seed S] [--list]\n");
            return 2;
        }
    }
    using namespace dipcalc;
    Digest formulas("formulas", list), reader("reader", list), operations("operations", list), digits("digits", list);
    Random r(seed);
    for (std::uint64_t i = 0; i < cases; ++i) {
        check_formulas(r, formulas, i);
        check_reader(r, reader, i);
        check_operations(r, operations, i);
        check_digits(r, digits, i);
    }
    if (!list) {
        std::printf("selfcheck seed %llu, %llu cases of each kind\n", static_cast<unsigned long long>(seed),
                    static_cast<unsigned long long>(cases));
    }
    for (const Digest* d : {&formulas, &reader, &operations, &digits}) d->print();
    return 0;
}
