#include "fullwave/full_wave_check.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "fullwave/bilinear.h"
#include "fullwave/nec_output.h"

namespace dipcalc {

namespace {

using Complex = std::complex<double>;

// A run whose verification leaves less than this reactance is resonant.
constexpr double resonant_within_ohm = 1e-3;
constexpr int verifying_runs = 6;
// A coil of more reactance than this is no coil anyone winds: no series
// resonance is near F.
constexpr double largest_coil_ohm = 1e6;
constexpr double swr_reference_ohm = 50;
constexpr double reflection_at_swr2 = 1.0 / 3;  // SWR 2
// The plot's points for each coil: each is one more solve of the wire.
constexpr int sweep_points = 9;
// The searches stop within this fraction of F: 70 Hz at 7 MHz, under the
// report's last digit.
constexpr double search_tolerance = 1e-5;

// Stops the check: caught once, at its top, and handed back as a value.
struct Stopped {
    CheckFailure failure;
};

CheckFailure engine_failure(const NecReply& reply) {
    using S = NecReply::Status;
    using C = CheckFailure::Cause;
    switch (reply.status) {
        case S::missing: return {C::engine_missing, reply.text};
        case S::timed_out: return {C::timed_out, "nec2c took too long"};
        case S::interrupted: return {C::interrupted, "interrupted"};
        case S::failed:
        case S::ok: break;
    }
    if (reply.text.empty()) return {C::engine_failed, "nec2c failed"};
    const auto read = read_nec_output(reply.text);
    if (const auto* why = std::get_if<UnreadableOutput>(&read)) return {C::engine_failed, why->why};
    return {C::engine_failed, "nec2c failed"};
}

double omega(double MHz) { return 2 * std::numbers::pi * MHz * 1e6; }

double reflection(Complex z) { return std::abs((z - swr_reference_ohm) / (z + swr_reference_ohm)); }

double swr(Complex z) { return swr_on_50_ohm(z); }

// The part that has reactance X at F: a coil, or a capacitor where X < 0
// (the frequency searches need its reactance at every frequency).
CoilLoad part_of_reactance(double x_ohm, double F_MHz) {
    if (x_ohm < 0) return CoilLoad::capacitance(1 / (omega(F_MHz) * -x_ohm));
    return CoilLoad::inductance(x_ohm / omega(F_MHz));
}

// The input impedances of a reply to a deck of `runs` runs, or why there
// are none.
std::variant<std::vector<Complex>, CheckFailure> answers_of(const NecReply& reply, std::size_t runs) {
    if (reply.status != NecReply::Status::ok) return engine_failure(reply);
    const auto read = read_nec_output(reply.text);
    if (const auto* why = std::get_if<UnreadableOutput>(&read)) return CheckFailure{CheckFailure::Cause::engine_failed, why->why};
    const auto& answers = std::get<std::vector<InputImpedance>>(read);
    if (answers.size() != runs) return CheckFailure{CheckFailure::Cause::engine_failed, "nec2c answered fewer runs than asked"};
    std::vector<Complex> z;
    for (const InputImpedance& answer : answers) z.push_back(answer.ohm);
    return z;
}

// Both coils on the feed segment are in series with the source: the input
// impedance is the bare wire's plus their reactance, so one run of the
// bare wire a frequency gives every coil there.
DeckRun bare_wire(double f_MHz) { return {CoilLoad::reactance(0), f_MHz}; }
Complex with_coils_on_feed(Complex bare, const DeckRun& run) {
    return bare + Complex(0, 2 * run.coil.reactance_at(run.frequency_MHz));
}

// The runs a deck asks of the engine for the runs wanted: the same, or the
// bare wire once at each of their frequencies.
std::vector<DeckRun> engine_runs(const DipoleLayout& layout, std::span<const DeckRun> wanted) {
    if (!layout.coils_on_feed()) return {wanted.begin(), wanted.end()};
    std::vector<DeckRun> bare;
    for (const DeckRun& run : wanted)
        if (std::none_of(bare.begin(), bare.end(), [&](const DeckRun& b) { return b.frequency_MHz == run.frequency_MHz; }))
            bare.push_back(bare_wire(run.frequency_MHz));
    return bare;
}

// The impedances of the runs wanted from the engine's answers to engine_runs.
std::vector<Complex> wanted_impedances(const DipoleLayout& layout, std::span<const DeckRun> wanted,
                                       std::span<const DeckRun> sent, const std::vector<Complex>& z) {
    if (!layout.coils_on_feed()) return z;
    std::vector<Complex> impedances;
    for (const DeckRun& run : wanted) {
        std::size_t i = 0;
        while (sent[i].frequency_MHz != run.frequency_MHz) ++i;
        impedances.push_back(with_coils_on_feed(z[i], run));
    }
    return impedances;
}

// The engine's runs on one laid-out dipole: those asked together in one
// deck (one process, one geometry; over ground one set-up of the ground per
// frequency), none made twice.
class Runs {
public:
    Runs(const DipoleLayout& layout, NecEngine& engine) : layout_(layout), engine_(engine) {}

    std::vector<Complex> at(std::span<const DeckRun> asked) {
        std::vector<DeckRun> missing;
        for (const DeckRun& run : asked)
            if (!made(run)) missing.push_back(run);
        if (!missing.empty()) {
            const std::vector<Complex> z = run_deck(missing);
            for (std::size_t i = 0; i < missing.size(); ++i)
                made_.push_back({missing[i].coil.reactance_at(missing[i].frequency_MHz), missing[i].frequency_MHz, z[i]});
        }
        std::vector<Complex> z;
        for (const DeckRun& run : asked) z.push_back(*made(run));
        return z;
    }
    Complex at(CoilLoad coil, double frequency_MHz) {
        const DeckRun run{coil, frequency_MHz};
        return at(std::span(&run, 1)).front();
    }

private:
    struct Made {
        double x_ohm, frequency_MHz;
        Complex z;
    };
    // The same reactance at the same frequency is the same run, whichever
    // part gave it (a coil at F and the fixed reactance it has there).
    std::optional<Complex> made(const DeckRun& run) const {
        const double x = run.coil.reactance_at(run.frequency_MHz);
        for (const Made& m : made_)
            if (m.frequency_MHz == run.frequency_MHz && std::abs(m.x_ohm - x) <= 1e-9 * std::max(1.0, std::abs(x)))
                return m.z;
        return std::nullopt;
    }
    std::vector<Complex> run_deck(std::span<const DeckRun> runs) {
        if (!layout_.coils_on_feed()) return engine_answers(runs);
        const auto bare_at = [&](double f) {
            return std::find_if(bare_.begin(), bare_.end(), [&](const Made& m) { return m.frequency_MHz == f; });
        };
        std::vector<DeckRun> missing;
        for (const DeckRun& run : runs)
            if (bare_at(run.frequency_MHz) == bare_.end()) missing.push_back(run);
        if (!missing.empty()) {
            const std::vector<DeckRun> bare = engine_runs(layout_, missing);
            const std::vector<Complex> z = engine_answers(bare);
            for (std::size_t i = 0; i < bare.size(); ++i) bare_.push_back({0, bare[i].frequency_MHz, z[i]});
        }
        std::vector<Complex> z;
        for (const DeckRun& run : runs) z.push_back(with_coils_on_feed(bare_at(run.frequency_MHz)->z, run));
        return z;
    }
    std::vector<Complex> engine_answers(std::span<const DeckRun> runs) {
        auto answers = answers_of(engine_.run(dipole_deck(layout_, runs)), runs.size());
        if (auto* failure = std::get_if<CheckFailure>(&answers)) throw Stopped{std::move(*failure)};
        return std::get<std::vector<Complex>>(std::move(answers));
    }

    const DipoleLayout& layout_;
    NecEngine& engine_;
    std::vector<Made> made_;
    std::vector<Made> bare_;  // the bare wire's runs, when the coils are on the feed segment
};

struct Resonance {
    double x_ohm;
    Complex z;
    Bilinear map;  // at F, fitted through runs either side of x_ohm
};

CheckFailure no_resonance() {
    return {CheckFailure::Cause::model, "no series resonance near F: the wire is too long or too short for coils"};
}

double spread_around(double x_ohm) { return 0.2 * std::abs(x_ohm) + 20; }

// The coil reactance that makes the antenna resonant at F: the root of the
// bilinear map with the low input resistance, verified by a run; each
// verifying deck also asks two reactances either side of the root, so that
// the map fitted again through them (when the root was not resonant, or
// for the searches after) has its root inside, not far out of, its runs.
Resonance resonant_reactance(Runs& runs, double F, double x_formula) {
    const double spread = spread_around(x_formula);
    std::array<double, 3> x{x_formula - spread, x_formula, x_formula + spread};
    const DeckRun first[] = {{CoilLoad::reactance(x[0]), F}, {CoilLoad::reactance(x[1]), F}, {CoilLoad::reactance(x[2]), F}};
    const std::vector<Complex> answers = runs.at(first);
    std::array<Complex, 3> z{answers[0], answers[1], answers[2]};
    for (int run = 0; run < verifying_runs; ++run) {
        const std::optional<Bilinear> map = fit_bilinear(x, z);
        if (!map) break;
        std::optional<double> best;
        for (const double root : resonant_reactances(*map)) {
            const double r = map->at(root).real();
            if (r > 0 && std::abs(root) < largest_coil_ohm && (!best || r < map->at(*best).real())) best = root;
        }
        if (!best) throw Stopped{no_resonance()};
        const double beside = spread_around(*best);
        const DeckRun verifying[] = {{CoilLoad::reactance(*best - beside), F},
                                     {CoilLoad::reactance(*best), F},
                                     {CoilLoad::reactance(*best + beside), F}};
        const std::vector<Complex> verified = runs.at(verifying);
        const std::array<double, 3> around{*best - beside, *best, *best + beside};
        const std::array<Complex, 3> z_around{verified[0], verified[1], verified[2]};
        if (std::abs(verified[1].imag()) < resonant_within_ohm) {
            const std::optional<Bilinear> map_around = fit_bilinear(around, z_around);
            if (!map_around) break;
            return {*best, verified[1], *map_around};
        }
        if (x == around) break;
        x = around;
        z = z_around;
    }
    throw Stopped{{CheckFailure::Cause::model, "nec2c's answers do not settle on a resonant coil here"}};
}

// Where a search found g to cross zero, and g's slope there (per MHz, from
// the last two runs), which tells a later search where to look.
struct Crossing {
    double f_MHz;
    double slope;
};

// A search's look at one frequency: g, whose sign the search follows, and
// h, a function nearly straight in frequency that is zero where g is (NaN
// where there is none), whose secant guesses where that is.
struct Probe {
    double g;
    double h;
};

// The frequency nearest F, in `direction` (-1 down, +1 up), where g crosses
// zero: from F (first by first_step of F) on the secant through the last
// two values of h where it leads ahead, otherwise stepping out, guided by
// g's slope, until g changes sign, then closing in by the secant of h
// where it falls inside, otherwise regula falsi (Anderson-Bjorck); on the
// way out, a frequency `known` (whose runs were made with another
// search's) that lies before the next step is looked at first. nullopt:
// none within `reach` of F.
template <class G>
std::optional<Crossing> crossing(double F, Probe at_F, int direction, double first_step, double reach, G g,
                                 std::span<const double> known = {}) {
    std::vector<double> seeds;
    for (const double f : known)
        if ((f - F) * direction > 0 && (f - F) * direction <= reach * F) seeds.push_back(f);
    std::sort(seeds.begin(), seeds.end(), [&](double a, double b) { return std::abs(a - F) < std::abs(b - F); });
    std::size_t seeded = 0;
    double near_f = F, near_g = at_F.g;
    double far_f = F, far_g = at_F.g;
    bool bracketed = false;
    double last_f[2] = {F, F}, last_g[2] = {at_F.g, at_F.g};
    double h_f[2] = {F, F}, h[2] = {at_F.h, at_F.h};
    // A known frequency on the other side of F gives h's slope through F
    // for the first guess (its runs are made: no run of its own).
    std::optional<double> behind;
    for (const double f : known)
        if ((f - F) * direction < 0 && (!behind || std::abs(f - F) < std::abs(*behind - F))) behind = f;
    if (behind && std::isfinite(at_F.h)) {
        const double h_behind = g(*behind).h;
        if (std::isfinite(h_behind)) {
            h_f[0] = *behind;
            h[0] = h_behind;
        }
    }
    const auto run = [&](double f) {
        const Probe probe = g(f);
        last_f[0] = last_f[1];
        last_g[0] = last_g[1];
        last_f[1] = f;
        last_g[1] = probe.g;
        if (std::isfinite(probe.h)) {
            h_f[0] = h_f[1];
            h[0] = h[1];
            h_f[1] = f;
            h[1] = probe.h;
        }
        return probe.g;
    };
    const auto found = [&](double f) {
        const double df = last_f[1] - last_f[0];
        return Crossing{f, df != 0 ? (last_g[1] - last_g[0]) / df : 0.0};
    };
    const auto secant_of_h = [&]() -> std::optional<double> {
        if (h_f[0] == h_f[1] || !std::isfinite(h[0]) || !std::isfinite(h[1]) || h[0] == h[1]) return std::nullopt;
        const double f = h_f[1] - h[1] * (h_f[1] - h_f[0]) / (h[1] - h[0]);
        return std::isfinite(f) ? std::optional(f) : std::nullopt;
    };
    double distance = first_step * F;  // the next step out from F
    int kept_side = 0;
    for (int i = 0; i < 60; ++i) {
        const std::optional<double> guess = secant_of_h();
        double f;
        bool seed = false;
        if (bracketed) {
            f = far_f - far_g * (far_f - near_f) / (far_g - near_g);
            if (guess && (*guess - near_f) * (*guess - far_f) < 0) f = *guess;
        } else {
            // A guess past the reach is no sign that nothing is within it:
            // the steps go on, their last at the reach's end.
            const double end = F + direction * reach * F;
            f = F + direction * std::min(distance, reach * F);
            if (guess && (*guess - far_f) * direction > 0 && (*guess - end) * direction <= 0) f = *guess;
            if (far_f == end) return std::nullopt;
            // A known frequency on the way there comes first: it costs no run.
            while (seeded < seeds.size() && (seeds[seeded] - far_f) * direction <= 0) ++seeded;
            if (seeded < seeds.size() && (f - seeds[seeded]) * direction >= 0) {
                f = seeds[seeded++];
                seed = true;
            }
        }
        // The estimates settle before the bracket closes on both sides: one
        // that moves less than the tolerance from the last run is the
        // answer without a run of its own.
        if (!seed && std::abs(f - last_f[1]) < search_tolerance * F && last_f[1] != F) return found(f);
        const double value = run(f);
        if (value == 0) return found(f);
        if (!bracketed) {
            if ((value > 0) != (far_g > 0)) {
                near_f = far_f;
                near_g = far_g;
                far_f = f;
                far_g = value;
                bracketed = true;
            } else {
                const double slope = (value - far_g) / (f - far_f);
                const double last = std::abs(f - F);
                double next = 2 * last;
                if (slope != 0) {
                    const double ahead = (f - value / slope - F) * direction;
                    if (ahead > last) next = std::clamp(1.2 * ahead, 1.5 * last, 4 * last);
                }
                far_f = f;
                far_g = value;
                distance = next;
            }
        } else {
            // An end kept twice in a row has its value scaled down
            // (Anderson-Bjorck), so the estimates leave a curved side quickly.
            const auto scale = [&](double replaced_g) {
                const double m = 1 - value / replaced_g;
                return m > 0 ? m : 0.5;
            };
            if ((value > 0) == (far_g > 0)) {
                if (kept_side == -1) near_g *= scale(far_g);
                far_f = f;
                far_g = value;
                kept_side = -1;
            } else {
                if (kept_side == 1) far_g *= scale(near_g);
                near_f = f;
                near_g = value;
                kept_side = 1;
            }
        }
        if (bracketed && std::abs(far_f - near_f) <= search_tolerance * F) return found((near_f + far_f) / 2);
    }
    return bracketed ? std::optional(found((near_f + far_f) / 2)) : std::nullopt;
}

// A part's run at f and the map of the coil reactance to the input
// impedance there, through two more reactances either side of the part's,
// in the same deck (one factorization of the wire).
struct MappedRun {
    Complex z;
    std::optional<Bilinear> map;
};

// With `also`, another part's runs of the same kind in the same deck, for
// a search after this one at the frequencies this one visits.
MappedRun mapped_run(Runs& runs, CoilLoad part, double f, std::optional<CoilLoad> also = std::nullopt) {
    std::vector<DeckRun> asked;
    for (const std::optional<CoilLoad>& p : {std::optional(part), also}) {
        if (!p) continue;
        const double x = p->reactance_at(f);
        const double d = spread_around(x);
        for (const DeckRun run : {DeckRun{*p, f}, DeckRun{CoilLoad::reactance(x - d), f}, DeckRun{CoilLoad::reactance(x + d), f}})
            asked.push_back(run);
    }
    const std::vector<Complex> z = runs.at(asked);
    const double x = part.reactance_at(f), d = spread_around(x);
    return {z[0], fit_bilinear({x - d, x, x + d}, {z[1], z[0], z[2]})};
}

// Of the reactances xs, the one nearest x whose impedance on the map has a
// positive resistance (and, when `side` is not 0, a reactance of that
// sign); NaN when there is none.
double nearest_on_map(const std::vector<double>& xs, const Bilinear& map, double x, int side = 0) {
    double best = NAN;
    for (const double root : xs) {
        const Complex z = map.at(root);
        if (!(z.real() > 0) || (side != 0 && z.imag() * side <= 0)) continue;
        if (std::isnan(best) || std::abs(root - x) < std::abs(best - x)) best = root;
    }
    return best;
}

// For the formula's resonance: how far the part's reactance at f is from
// one that resonates there.
double resonance_gap(const Bilinear& map, double x) { return nearest_on_map(resonant_reactances(map), map, x) - x; }

// `band_part`: the part whose band is sought next, asked at every
// frequency visited (kept in `visited`), so that the band's search starts
// from them.
std::optional<Crossing> formula_resonance(Runs& runs, const DipoleModel& m, CoilLoad formula_part, Complex z_at_F,
                                          const Resonance& resonant, std::optional<CoilLoad> band_part,
                                          std::vector<double>& visited) {
    const int direction = z_at_F.imag() > 0 ? -1 : 1;
    // At F the resonant coil is known: the gap is exact.
    const double gap_at_F = resonant.x_ohm - formula_part.reactance_at(m.F_MHz);
    return crossing(m.F_MHz, {z_at_F.imag(), gap_at_F}, direction, 0.01, 0.5, [&](double f) {
        const MappedRun r = mapped_run(runs, formula_part, f, band_part);
        visited.push_back(f);
        const double x = formula_part.reactance_at(f);
        return Probe{r.z.imag(), r.map ? resonance_gap(*r.map, x) : NAN};
    });
}

// The reactance at which a resistance r has SWR 2 on 50 ohm: from
// 9 |Z - 50|^2 = |Z + 50|^2, x^2 = ((r + 50)^2 - 9 (r - 50)^2) / 8.
double reactance_at_swr2(double r) {
    const double x2 = ((r + swr_reference_ohm) * (r + swr_reference_ohm) -
                       9 * (r - swr_reference_ohm) * (r - swr_reference_ohm)) / 8;
    return std::sqrt(std::max(0.0, x2));
}

// The reactances at which the map's impedance has SWR 2 on 50 ohm: with
// Z = (aX + b)/(cX + 1), 9 |(a - 50c)X + b - 50|^2 = |(a + 50c)X + b + 50|^2,
// a quadratic in the real X.
std::vector<double> swr2_reactances(const Bilinear& map) {
    const Complex p = map.a - swr_reference_ohm * map.c, q = map.b - swr_reference_ohm;
    const Complex r = map.a + swr_reference_ohm * map.c, s = map.b + swr_reference_ohm;
    const double q2 = 9 * std::norm(p) - std::norm(r);
    const double q1 = 2 * (9 * (p * std::conj(q)).real() - (r * std::conj(s)).real());
    const double q0 = 9 * std::norm(q) - std::norm(s);
    const double discriminant = q1 * q1 - 4 * q2 * q0;
    if (discriminant < 0) return {};
    const double big = -(q1 + std::copysign(std::sqrt(discriminant), q1)) / 2;
    std::vector<double> roots;
    if (q2 != 0) roots.push_back(big / q2);
    if (big != 0) roots.push_back(q0 / big);
    return roots;
}

// For a band edge on `side`: how far the part's reactance at f is from one
// that has SWR 2 there, its reactance of that sign.
double edge_gap(const Bilinear& map, double x, int side) {
    return nearest_on_map(swr2_reactances(map), map, x, side) - x;
}

// The band's edges: where the reactance reaches the SWR 2 reactance of the
// resistance there (negative below F, positive above), which few runs
// find: the first a little past where the reactance's slope (the formula
// coil's, nearly the same) puts the edge, the next where the part's
// reactance meets the one of SWR 2 at each frequency.
std::optional<std::pair<double, double>> swr2_band(Runs& runs, const DipoleModel& m, CoilLoad resonant_part,
                                                   const Resonance& at_F, double reactance_slope,
                                                   std::span<const double> known) {
    const Complex z_at_F = at_F.z;
    if (reflection(z_at_F) >= reflection_at_swr2) return std::nullopt;
    std::optional<double> edges[2];
    for (const int side : {-1, 1}) {
        const auto g = [&, side](double f) {
            const MappedRun r = mapped_run(runs, resonant_part, f);
            const double x = resonant_part.reactance_at(f);
            return Probe{r.z.imag() - side * reactance_at_swr2(r.z.real()), r.map ? edge_gap(*r.map, x, side) : NAN};
        };
        const Probe probe_at_F{z_at_F.imag() - side * reactance_at_swr2(z_at_F.real()),
                               edge_gap(at_F.map, at_F.x_ohm, side)};
        double first_step = 0.005;
        if (reactance_slope > 0)
            first_step = std::clamp(1.1 * std::abs(probe_at_F.g) / reactance_slope / m.F_MHz, 5e-4, 0.1);
        const auto edge = crossing(m.F_MHz, probe_at_F, side, first_step, 0.5, g, known);
        if (edge) edges[side > 0] = edge->f_MHz;
    }
    if (!edges[0] || !edges[1]) return std::nullopt;
    return std::pair{*edges[0], *edges[1]};
}

// Frequencies around F wide enough to show both resonances and the band;
// F itself in the middle.
constexpr std::size_t sweep_middle = sweep_points / 2;
std::vector<double> sweep_frequencies(const CheckFigures& c) {
    const double F = c.model.F_MHz;
    double away = 0;
    if (c.formula_resonance_MHz) away = std::abs(*c.formula_resonance_MHz - F);
    if (c.swr2_band_MHz) away = std::max({away, F - c.swr2_band_MHz->first, c.swr2_band_MHz->second - F});
    const double half_width = std::clamp(1.3 * away, 0.02 * F, 0.3 * F);
    std::vector<double> frequencies;
    for (int i = 0; i < sweep_points; ++i)
        frequencies.push_back(F + half_width * (2 * i - (sweep_points - 1)) / (sweep_points - 1));
    return frequencies;
}

// Both coils at each frequency, one after the other: over ground they
// share the ground's set-up there.
std::vector<DeckRun> both_coils(const CheckFigures& c, std::span<const double> frequencies) {
    std::vector<DeckRun> runs;
    for (const double f : frequencies) {
        runs.push_back({c.formula_part, f});
        runs.push_back({c.resonant_part, f});
    }
    return runs;
}

std::vector<SwrPoint> swr_sweep(Runs& runs, const CheckFigures& c) {
    const std::vector<double> frequencies = sweep_frequencies(c);
    const std::vector<DeckRun> asked = both_coils(c, frequencies);
    const std::vector<Complex> z = runs.at(asked);  // F's are known
    std::vector<SwrPoint> sweep;
    for (std::size_t i = 0; i < asked.size(); i += 2)
        sweep.push_back({asked[i].frequency_MHz, swr(z[i]), swr(z[i + 1])});
    return sweep;
}

// The pieces the sweep's frequencies but F make: none empty (a deck of no
// run has no answer to read).
std::size_t sweep_piece_count(std::size_t pieces) { return std::clamp<std::size_t>(pieces, 1, sweep_points - 1); }

// The sweep's frequencies but F, in `pieces` runs of neighbours.
std::vector<std::vector<double>> sweep_pieces(const CheckFigures& c, std::size_t pieces) {
    std::vector<double> frequencies = sweep_frequencies(c);
    frequencies.erase(frequencies.begin() + sweep_middle);
    pieces = sweep_piece_count(pieces);
    std::vector<std::vector<double>> split;
    for (std::size_t k = 0; k < pieces; ++k)
        split.emplace_back(frequencies.begin() + static_cast<std::ptrdiff_t>(k * frequencies.size() / pieces),
                           frequencies.begin() + static_cast<std::ptrdiff_t>((k + 1) * frequencies.size() / pieces));
    return split;
}

CheckFigures checked(const DipoleLayout& layout, double formula_uH, NecEngine& engine, const CheckOptions& options) {
    const DipoleModel& m = layout.model;
    Runs runs(layout, engine);
    CheckFigures c;
    c.model = m;
    c.layout = layout;
    c.segments = layout.total_segments();
    c.extended_kernel = layout.extended_kernel;
    c.formula_uH = formula_uH;

    const double x_formula = omega(m.F_MHz) * formula_uH * 1e-6;
    const Resonance resonance = resonant_reactance(runs, m.F_MHz, x_formula);
    const Complex z_formula = runs.at(CoilLoad::reactance(x_formula), m.F_MHz);
    c.swr_at_F_formula = swr(z_formula);
    c.resonant_uH = resonance.x_ohm / omega(m.F_MHz) * 1e6;
    if (resonance.x_ohm < 0) c.resonant_pF = 1e12 / (omega(m.F_MHz) * -resonance.x_ohm);
    c.feed_ohm = resonance.z;

    const CoilLoad formula_part = c.formula_part = part_of_reactance(x_formula, m.F_MHz);
    const CoilLoad resonant_part = c.resonant_part = part_of_reactance(resonance.x_ohm, m.F_MHz);
    std::vector<double> visited;
    const std::optional<Crossing> formula_crossing =
        formula_resonance(runs, m, formula_part, z_formula, resonance,
                          options.band ? std::optional(resonant_part) : std::nullopt, visited);
    if (formula_crossing) c.formula_resonance_MHz = formula_crossing->f_MHz;
    const double slope = formula_crossing ? formula_crossing->slope : 0;
    if (options.band) c.swr2_band_MHz = swr2_band(runs, m, resonant_part, resonance, slope, visited);
    if (options.sweep) c.sweep = swr_sweep(runs, c);
    return c;
}

}  // namespace

double swr_on_50_ohm(Complex z) {
    const double g = reflection(z);
    return g < 1 ? (1 + g) / (1 - g) : INFINITY;
}

std::variant<CheckFigures, CheckFailure> check_dipole(const DipoleModel& model, double formula_uH, NecEngine& engine,
                                                      const CheckOptions& options) {
    const auto layout = lay_out_dipole(model, options.segments.value_or(segments_aimed_at(model)));
    if (const auto* refusal = std::get_if<ModelRefusal>(&layout))
        return CheckFailure{CheckFailure::Cause::model, refusal->why};
    try {
        return checked(std::get<DipoleLayout>(layout), formula_uH, engine, options);
    } catch (const Stopped& stopped) {
        return stopped.failure;
    }
}

std::vector<std::string> sweep_decks(const CheckFigures& figures, std::size_t pieces) {
    std::vector<std::string> decks;
    for (const std::vector<double>& piece : sweep_pieces(figures, pieces)) {
        const std::vector<DeckRun> wanted = both_coils(figures, piece);
        decks.push_back(dipole_deck(figures.layout, engine_runs(figures.layout, wanted)));
    }
    return decks;
}

std::optional<CheckFailure> add_sweep(CheckFigures& figures, std::span<const NecReply> replies) {
    if (replies.size() != sweep_piece_count(replies.size()))
        return CheckFailure{CheckFailure::Cause::engine_failed, "the sweep's replies are not one a deck"};
    std::vector<SwrPoint> sweep;
    const std::vector<std::vector<double>> pieces = sweep_pieces(figures, replies.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::vector<DeckRun> wanted = both_coils(figures, pieces[k]);
        const std::vector<DeckRun> sent = engine_runs(figures.layout, wanted);
        auto answers = answers_of(replies[k], sent.size());
        if (auto* failure = std::get_if<CheckFailure>(&answers)) return std::move(*failure);
        const std::vector<Complex> z =
            wanted_impedances(figures.layout, wanted, sent, std::get<std::vector<Complex>>(answers));
        for (std::size_t i = 0; i < wanted.size(); i += 2)
            sweep.push_back({wanted[i].frequency_MHz, swr(z[i]), swr(z[i + 1])});
    }
    const SwrPoint at_F{figures.model.F_MHz, figures.swr_at_F_formula, swr(figures.feed_ohm)};
    sweep.insert(sweep.begin() + static_cast<std::ptrdiff_t>(std::min(sweep_middle, sweep.size())), at_F);
    figures.sweep = std::move(sweep);
    return std::nullopt;
}

}  // namespace dipcalc
