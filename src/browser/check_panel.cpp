/*
 * Turns a designed dipole into the check panel's report and SWR plots, in two steps around a sweep
 * that the caller runs. The first step checks the dipole through the engine and returns either
 * figures or, on failure, a finished panel holding only the reason. The caller keeps those figures
 * and hands them back with the sweep's replies, from which the second step builds the panel.
 */
#include "browser/check_panel.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <variant>

#include "fullwave/check_report.h"
#include "fullwave/number_text.h"
#include "terminal/full_wave_row.h"

namespace dipcalc {

namespace {

// A ratio beyond any the plot shows is "over 99".
std::string swr_text(double swr) { return std::isfinite(swr) && swr < 99.5 ? fixed_text(swr, 2) : "over 99"; }

// An entry as the user typed it: the fewest digits that give the same
// single, so the report names 0.0641 in, as `dipcalc check` does.
double as_typed(float entry) {
    // For 0.0641, one and two digits give 0.06 and 0.064, which are other singles; three digits
    // convert back to the entry.
    for (int digits = 1; digits < 9; ++digits) {
        std::istringstream text(general_text(entry, digits));
        // The stream starts with the global locale, which might not read a point as the decimal
        // separator.
        text.imbue(std::locale::classic());
        double value = 0;
        if (text >> value && static_cast<float>(value) == entry) return value;
    }
    return entry;
}

}  // namespace

std::string swr_plot_text(const CheckFigures& figures) {
    std::string text = "SWR on 50 ohm, with the formula's coil and with the resonant coil:\n";
    for (const SwrPoint& point : figures.sweep) {
        text += fixed_text(point.frequency_MHz, 3) + " MHz: " + swr_text(point.formula_coil) + " and " +
                swr_text(point.resonant_coil) + "\n";
    }
    if (figures.swr2_band_MHz) {
        text += "With the resonant coil the SWR is 2 or less from " + fixed_text(figures.swr2_band_MHz->first, 3) +
                " to " + fixed_text(figures.swr2_band_MHz->second, 3) + " MHz.\n";
    } else {
        text += "With the resonant coil the SWR is above 2 at every frequency: no 2:1 band.\n";
    }
    return text;
}

std::variant<CheckFigures, CheckPanel> check_before_sweep(const DesignedDipole& dipole, NecEngine& engine) {
    const DipoleModel model{as_typed(dipole.A), as_typed(dipole.B), as_typed(dipole.D), as_typed(dipole.F),
                            std::nullopt};
    CheckOptions options;
    options.sweep = false;
    auto checked = check_dipole(model, dipole.L, engine, options);
    if (const auto* failure = std::get_if<CheckFailure>(&checked)) return CheckPanel{failure->why + "\n", {}, {}};
    CheckFigures& figures = std::get<CheckFigures>(checked);
    figures.formula_shown = shown_inductance(dipole.L);
    // The reference names a part of the local variant, so without the move the figures would be
    // copied.
    return std::move(figures);
}

CheckPanel panel_after_sweep(CheckFigures& figures, std::span<const NecReply> replies) {
    // This comes before the texts because they are written from the same figures.
    if (const auto failure = add_sweep(figures, replies)) return {failure->why + "\n", {}, {}};
    return {check_report_text(figures), swr_plot_svg(figures), swr_plot_text(figures)};
}

}  // namespace dipcalc
