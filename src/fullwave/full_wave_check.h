// The full-wave check of a designed dipole: from the dipole screen's entries
// and the formula's coil, nec2c's answers to
// - the coil that makes the antenna resonant at F (three runs with fixed
//   reactances: the input impedance is bilinear in the coil's reactance, so
//   they give it exactly; then runs that verify the root),
// - the frequency at which the formula's coil resonates,
// - the feed-point impedance at F with the resonant coil and the 2:1 SWR
//   band on 50 ohm around it,
// - the SWR on 50 ohm against frequency for both coils, for the plot.
// Every engine run goes through the host's NecEngine.
#pragma once

#include <complex>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fullwave/dipole_deck.h"
#include "fullwave/nec_engine.h"

namespace dipcalc {

struct SwrPoint {
    double frequency_MHz = 0;
    double formula_coil = 0;    // SWR on 50 ohm with the formula's coil
    double resonant_coil = 0;   // and with the resonant one
};

struct CheckFigures {
    DipoleModel model;
    DipoleLayout layout;
    int segments = 0;
    bool extended_kernel = false;
    double formula_uH = 0;
    std::string formula_shown;  // its digits as the dipole screen shows them; empty: two decimals
    double resonant_uH = 0;   // negative: a capacitor
    std::optional<double> resonant_pF;  // each side, when resonant_uH < 0
    std::optional<double> formula_resonance_MHz;  // none: no resonance near F
    std::complex<double> feed_ohm;  // at F with the resonant coil
    double swr_at_F_formula = 0;    // on 50 ohm at F with the formula's coil
    std::optional<std::pair<double, double>> swr2_band_MHz;  // none: SWR above 2 at F (or not searched)
    std::vector<SwrPoint> sweep;    // around F, for the plot
    CoilLoad formula_part, resonant_part;  // the two coils as the decks give them
};

// Why the check gave no figures: one line for the user, and whether the
// engine (rather than the model) is the reason.
struct CheckFailure {
    enum class Cause : std::uint8_t { model, engine_missing, engine_failed, timed_out, interrupted };
    Cause cause = Cause::model;
    std::string why;
};

struct CheckOptions {
    std::optional<int> segments;  // none: as the model aims at (fewer over ground)
    bool band = true;   // the 2:1 SWR band's search (a few frequencies an edge, three solves in one deck each)
    bool sweep = true;  // the SWR sweep for the plot (both coils at 9 frequencies, one deck)
};

// The standing-wave ratio of an impedance on a 50 ohm line (infinite for a
// load that reflects everything).
double swr_on_50_ohm(std::complex<double> z);

std::variant<CheckFigures, CheckFailure> check_dipole(const DipoleModel& model, double formula_uH, NecEngine& engine,
                                                      const CheckOptions& options = {});

// The plot's sweep in decks of its own, for a host that runs them side by
// side after a check without options.sweep: its frequencies but F (whose
// figures the check has) in `pieces` runs of neighbours (at most one
// deck a frequency). add_sweep takes the engine's replies to them, in
// order, and gives the check the same sweep as its own would be, or says
// why not.
std::vector<std::string> sweep_decks(const CheckFigures& figures, std::size_t pieces);
std::optional<CheckFailure> add_sweep(CheckFigures& figures, std::span<const NecReply> replies);

}  // namespace dipcalc
