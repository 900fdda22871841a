#include "fullwave/full_wave_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <sstream>

namespace dipcalc {
namespace {

using Complex = std::complex<double>;

double omega(double MHz) { return 2 * std::numbers::pi * MHz * 1e6; }

// An engine that reads the coils and the frequencies off the deck and
// answers as nec2c prints: five significant digits.
class FakeNec final : public NecEngine {
public:
    // The input impedance with the coils' reactance x at f MHz.
    using Antenna = std::function<Complex(double x, double f)>;
    explicit FakeNec(Antenna antenna) : antenna_(std::move(antenna)) {}

    NecReply run(std::string_view deck) override {
        ++runs;
        if (reply) return *reply;
        std::istringstream cards{std::string(deck)};
        double f = 0;
        std::function<double(double)> coils = [](double) { return 0.0; };  // their reactance at f
        std::string text;
        // Each XQ with the last coils and the last frequency: the coils a
        // network of one admittance on each coil segment (the same at
        // every frequency), or a load card on the feed segment (an
        // inductance or a capacitance has its reactance at each XQ's
        // frequency, as nec2c gives it).
        for (std::string card; std::getline(cards, card);) {
            std::istringstream fields(card);
            std::string name;
            fields >> name;
            if (name == "NT") {
                int tag1, seg1, tag2, seg2;
                double g, b;
                fields >> tag1 >> seg1 >> tag2 >> seg2 >> g >> b;
                coils = [b](double) { return -1 / b; };
            } else if (name == "LD") {
                int type, tag, first, last;
                double r, second, third = 0;
                fields >> type >> tag >> first >> last >> r >> second >> third;
                coils = [=](double at) {
                    return type == 4 ? second : second != 0 ? omega(at) * second : -1 / (omega(at) * third);
                };
            } else if (name == "FR") {
                int a, n, b, c;
                fields >> a >> n >> b >> c >> f;
            } else if (name == "XQ") {
                const double x = coils(f);
                solved.emplace_back(x, f);
                text += answer(f, antenna_(x, f));
            }
        }
        return {NecReply::Status::ok, text};
    }

    std::optional<NecReply> reply;  // given instead of an answer
    int runs = 0;
    std::vector<std::pair<double, double>> solved;  // each XQ's coil reactance and frequency

    // Whether some solve was asked twice: the same reactance at the same frequency.
    bool solved_twice() const {
        for (std::size_t i = 0; i < solved.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (solved[i].second == solved[j].second &&
                    std::abs(solved[i].first - solved[j].first) <= 1e-9 * std::abs(solved[i].first))
                    return true;
        return false;
    }

private:
    static std::string answer(double f, Complex z) {
        char row[600];
        std::snprintf(row, sizeof row,
                      "                                FREQUENCY : %.4E MHz\n"
                      "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
                      "  TAG   SEG       VOLTAGE (VOLTS)  ...\n  No:   No:     REAL  ...\n"
                      "    4   161  1.0000E+00  0.0000E+00  1.0E-02  1.0E-02  %.4E %.4E  1.0E-02  1.0E-02  1.0E-02\n",
                      f, z.real(), z.imag());
        return row;
    }
    Antenna antenna_;
};

// A root of g between lo and hi by bisection: the oracle the searches are held to.
double bisected(const std::function<double(double)>& g, double lo, double hi) {
    const bool rising = g(hi) > g(lo);
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        ((g(mid) > 0) == rising ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

constexpr double F = 7.15;
const DipoleModel typical{50, 10, 0.0641, F, {}};

// A loaded dipole's input impedance: bilinear in the coil reactance, its
// reactance rising with frequency; `offset` moves the resonant coil.
FakeNec::Antenna loaded_dipole(double offset) {
    return [offset](double x, double f) {
        const Complex b(40, -offset + 3000 * (f / F - 1));
        const Complex c(1e-4, 0.5e-4);
        return (Complex(0, 2 * x) + b) / (c * x + 1.0);
    };
}

TEST(FullWaveCheck, FindsTheResonantCoilAndTheFormulasResonance) {
    const struct {
        const char* name;
        double offset;  // about twice the resonant coil's reactance at F
        double formula_uH;
    } rows[] = {
        {"a coil", 700, 6.678},
        {"a capacitor", -700, -6.678},
        {"the formula's coil right", 700, 7.7},
    };
    for (const auto& row : rows) {
        const FakeNec::Antenna antenna = loaded_dipole(row.offset);
        FakeNec engine(antenna);
        const auto checked = check_dipole(typical, row.formula_uH, engine);
        ASSERT_TRUE(std::holds_alternative<CheckFigures>(checked)) << std::get<CheckFailure>(checked).why;
        const CheckFigures& c = std::get<CheckFigures>(checked);

        const double x_resonant =
            bisected([&](double x) { return antenna(x, F).imag(); }, row.offset / 2 - 300, row.offset / 2 + 300);
        const double resonant_uH = x_resonant / omega(F) * 1e6;
        EXPECT_NEAR(c.resonant_uH, resonant_uH, 1e-5 * std::abs(resonant_uH)) << row.name;
        EXPECT_EQ(c.resonant_pF.has_value(), resonant_uH < 0) << row.name;
        if (c.resonant_pF) {
            EXPECT_NEAR(*c.resonant_pF, 1e12 / (omega(F) * -x_resonant), 1e-3) << row.name;
        }
        EXPECT_NEAR(c.feed_ohm.real(), antenna(x_resonant, F).real(), 1e-3) << row.name;
        EXPECT_LT(std::abs(c.feed_ohm.imag()), 1e-3) << row.name;

        // The formula's part keeps its reactance's law: a coil's grows with f, a capacitor's falls.
        const double L = row.formula_uH * 1e-6;
        const auto formula_x = [&](double f) { return L > 0 ? omega(f) * L : omega(F) * omega(F) * L / omega(f); };
        const double f_formula = bisected([&](double f) { return antenna(formula_x(f), f).imag(); }, 0.7 * F, 1.3 * F);
        ASSERT_TRUE(c.formula_resonance_MHz) << row.name;
        EXPECT_NEAR(*c.formula_resonance_MHz, f_formula, 2e-5 * F) << row.name;
        EXPECT_NEAR(c.swr_at_F_formula, swr_on_50_ohm(antenna(omega(F) * L, F)), 1e-3) << row.name;

        const double C = resonant_uH < 0 ? 1 / (omega(F) * -x_resonant) : 0;
        const auto resonant_x = [&](double f) { return C ? -1 / (omega(f) * C) : omega(f) * resonant_uH * 1e-6; };
        const auto swr_less_2 = [&](double f) { return swr_on_50_ohm(antenna(resonant_x(f), f)) - 2; };
        ASSERT_TRUE(c.swr2_band_MHz) << row.name;
        EXPECT_NEAR(c.swr2_band_MHz->first, bisected(swr_less_2, 0.5 * F, F), 1e-4 * F) << row.name;
        EXPECT_NEAR(c.swr2_band_MHz->second, bisected(swr_less_2, F, 1.5 * F), 1e-4 * F) << row.name;

        ASSERT_EQ(c.sweep.size(), 9u) << row.name;
        EXPECT_LT(c.sweep.front().frequency_MHz, c.swr2_band_MHz->first) << row.name;
        EXPECT_GT(c.sweep.back().frequency_MHz, c.swr2_band_MHz->second) << row.name;
        EXPECT_LE(engine.runs, 60) << row.name;
        EXPECT_FALSE(engine.solved_twice()) << row.name;
    }
}

// Both coils on the feed segment are in series with the source: the engine
// is asked for the bare wire once a frequency, and each coil's impedance
// is the wire's plus twice the coil's reactance.
TEST(FullWaveCheck, CoilsAtTheCentreAddToTheBareWire) {
    const auto bare = [](double f) { return Complex(30, -800 + 3000 * (f / F - 1)); };
    FakeNec engine([&](double x_both, double f) { return bare(f) + Complex(0, x_both); });
    const double formula_uH = 8.5;
    const auto checked = check_dipole({50, 0, 0.0641, F, {}}, formula_uH, engine);
    ASSERT_TRUE(std::holds_alternative<CheckFigures>(checked)) << std::get<CheckFailure>(checked).why;
    const CheckFigures& c = std::get<CheckFigures>(checked);

    EXPECT_NEAR(c.resonant_uH, 400 / omega(F) * 1e6, 1e-6);
    EXPECT_NEAR(c.feed_ohm.real(), 30, 1e-3);
    const double L = formula_uH * 1e-6;
    const double f_formula = bisected([&](double f) { return bare(f).imag() + 2 * omega(f) * L; }, 0.7 * F, 1.3 * F);
    ASSERT_TRUE(c.formula_resonance_MHz);
    EXPECT_NEAR(*c.formula_resonance_MHz, f_formula, 2e-5 * F);
    ASSERT_EQ(c.sweep.size(), 9u);
    EXPECT_NEAR(c.sweep.front().formula_coil,
                swr_on_50_ohm(bare(c.sweep.front().frequency_MHz) +
                              Complex(0, 2 * omega(c.sweep.front().frequency_MHz) * L)), 1e-3);
    for (const auto& [x, f] : engine.solved) EXPECT_EQ(x, 0) << "a coil asked of the engine at " << f << " MHz";
    EXPECT_FALSE(engine.solved_twice());
}

// The sweep in decks of its own, run apart and handed back, is the check's
// own sweep, with the coils on the wire or on the feed segment; a reply
// that fails is the check's failure.
TEST(FullWaveCheck, TheSweepInPiecesIsTheChecksOwn) {
    const auto on_feed = [](double x_both, double f) { return Complex(30, x_both - 800 + 3000 * (f / F - 1)); };
    const struct {
        const char* name;
        DipoleModel model;
        FakeNec::Antenna antenna;
    } rows[] = {
        {"coils on the wire", typical, loaded_dipole(700)},
        {"coils on the feed segment", {50, 0, 0.0641, F, {}}, on_feed},
    };
    for (const auto& row : rows) {
        FakeNec whole(row.antenna);
        const auto all = check_dipole(row.model, 6.678, whole);
        ASSERT_TRUE(std::holds_alternative<CheckFigures>(all)) << row.name;

        FakeNec engine(row.antenna);
        CheckOptions options;
        options.sweep = false;
        auto checked = check_dipole(row.model, 6.678, engine, options);
        ASSERT_TRUE(std::holds_alternative<CheckFigures>(checked)) << row.name;
        CheckFigures& figures = std::get<CheckFigures>(checked);
        // More pieces than frequencies: one frequency a deck.
        for (const std::size_t pieces : {1u, 2u, 3u, 8u, 12u}) {
            std::vector<NecReply> replies;
            for (const std::string& deck : sweep_decks(figures, pieces)) replies.push_back(engine.run(deck));
            ASSERT_EQ(replies.size(), std::min<std::size_t>(pieces, 8)) << row.name;
            const auto failure = add_sweep(figures, replies);
            EXPECT_FALSE(failure) << row.name << ", " << pieces << ": " << failure->why;
            const auto& expected = std::get<CheckFigures>(all).sweep;
            ASSERT_EQ(figures.sweep.size(), expected.size()) << row.name << ", " << pieces;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(figures.sweep[i].frequency_MHz, expected[i].frequency_MHz) << row.name << ", " << pieces;
                EXPECT_EQ(figures.sweep[i].formula_coil, expected[i].formula_coil) << row.name << ", " << pieces;
                EXPECT_EQ(figures.sweep[i].resonant_coil, expected[i].resonant_coil) << row.name << ", " << pieces;
            }
        }
        const NecReply failed[] = {{NecReply::Status::ok, "Hello\n"}, {NecReply::Status::timed_out, ""}};
        const auto failure = add_sweep(figures, failed);
        ASSERT_TRUE(failure) << row.name;
        EXPECT_EQ(failure->why, "nec2c: Hello") << row.name;
        EXPECT_TRUE(add_sweep(figures, {})) << row.name << ": no replies, no sweep";
    }
}

// The formula coil's resonance within the search's reach is found however
// its reactance bends on the way: flat near F (the secant of the first two
// runs points far past the reach), or flat out to a quarter of F (the
// steps out grow past the reach before they reach it).
TEST(FullWaveCheck, FindsAResonanceWithinReachPastAFlatStretch) {
    const struct {
        const char* name;
        double flat_to;  // the fraction of F over which the formula coil's reactance stays near -50 ohm
    } rows[] = {
        {"a secant past the reach", 0.02},
        {"steps past the reach", 0.25},
    };
    const double x_formula_at_F = 325;  // 25 ohm short of the resonant coil
    const double formula_uH = x_formula_at_F / omega(F) * 1e6;
    for (const auto& row : rows) {
        // The bare wire's reactance falls as the formula coil's rises, so
        // that their sum stays flat, then rises steeply.
        const auto wire_x = [&](double f) {
            const double u = f / F - 1;
            const double flat = -2 * x_formula_at_F * std::min(u, row.flat_to);
            return -700 + flat + 0.1 * u + 3000 * std::max(0.0, u - row.flat_to);
        };
        const FakeNec::Antenna antenna = [&](double x, double f) {
            return Complex(40, wire_x(f) + 2 * x) / (Complex(1e-5, 0) * x + 1.0);
        };
        FakeNec engine(antenna);
        CheckOptions options;
        options.band = options.sweep = false;
        const auto checked = check_dipole(typical, formula_uH, engine, options);
        ASSERT_TRUE(std::holds_alternative<CheckFigures>(checked)) << std::get<CheckFailure>(checked).why;
        const CheckFigures& c = std::get<CheckFigures>(checked);
        const double f_formula = bisected(
            [&](double f) { return antenna(omega(f) * formula_uH * 1e-6, f).imag(); }, F, 1.5 * F);
        ASSERT_LT(f_formula, 1.45 * F) << row.name;
        EXPECT_TRUE(c.formula_resonance_MHz) << row.name << ": " << f_formula << " MHz missed";
        if (c.formula_resonance_MHz) {
            EXPECT_NEAR(*c.formula_resonance_MHz, f_formula, 2e-5 * F) << row.name;
        }
    }
}

// A wire whose reactance no coil changes has no series resonance; a feed
// resistance far from 50 ohm has no 2:1 band.
TEST(FullWaveCheck, SaysWhenThereIsNoResonanceOrNoBand) {
    FakeNec deaf([](double, double f) { return Complex(40, 5000 * f / F); });
    const auto none = check_dipole(typical, 7.2, deaf);
    ASSERT_TRUE(std::holds_alternative<CheckFailure>(none));
    EXPECT_EQ(std::get<CheckFailure>(none).cause, CheckFailure::Cause::model);
    EXPECT_EQ(std::get<CheckFailure>(none).why.rfind("no series resonance near F", 0), 0u);

    FakeNec low([](double x, double f) { return Complex(8, 2 * x - 700 + 3000 * (f / F - 1)); });
    const auto checked = check_dipole(typical, 7.2, low);
    ASSERT_TRUE(std::holds_alternative<CheckFigures>(checked));
    EXPECT_FALSE(std::get<CheckFigures>(checked).swr2_band_MHz);
    EXPECT_NEAR(swr_on_50_ohm(std::get<CheckFigures>(checked).feed_ohm), 6.25, 1e-3);
}

// Every way the engine fails is a failure with a line why, never figures.
TEST(FullWaveCheck, PassesOnTheEnginesFailures) {
    using S = NecReply::Status;
    using C = CheckFailure::Cause;
    const struct {
        NecReply reply;
        C cause;
        const char* why;
    } rows[] = {
        {{S::missing, "install nec2c"}, C::engine_missing, "install nec2c"},
        {{S::timed_out, ""}, C::timed_out, "nec2c took too long"},
        {{S::interrupted, ""}, C::interrupted, "interrupted"},
        {{S::failed, ""}, C::engine_failed, "nec2c failed"},
        {{S::failed, "\n  NO SEGMENT HAS AN ITAG OF 9"}, C::engine_failed, "nec2c: NO SEGMENT HAS AN ITAG OF 9"},
        {{S::ok, "Hello\n"}, C::engine_failed, "nec2c: Hello"},
    };
    for (const auto& row : rows) {
        FakeNec engine(loaded_dipole(700));
        engine.reply = row.reply;
        const auto checked = check_dipole(typical, 7.2, engine);
        ASSERT_TRUE(std::holds_alternative<CheckFailure>(checked)) << row.why;
        EXPECT_EQ(std::get<CheckFailure>(checked).cause, row.cause) << row.why;
        EXPECT_EQ(std::get<CheckFailure>(checked).why, row.why);
        EXPECT_EQ(engine.runs, 1) << row.why;  // the first failure ends the check
    }
}

TEST(FullWaveCheck, RefusesBeforeAnyRun) {
    FakeNec engine(loaded_dipole(700));
    const auto checked = check_dipole({50, 25, 0.0641, F, {}}, 7.2, engine);
    ASSERT_TRUE(std::holds_alternative<CheckFailure>(checked));
    EXPECT_EQ(std::get<CheckFailure>(checked).cause, CheckFailure::Cause::model);
    EXPECT_EQ(engine.runs, 0);
}

}  // namespace
}  // namespace dipcalc
