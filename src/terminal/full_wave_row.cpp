/*
 * Runs the full-wave check for one designed dipole and words its outcome, figures or failure, as a
 * single row.
 */
#include "terminal/full_wave_row.h"

#include "console/formatted_numbers.h"
#include "fullwave/check_report.h"
#include "fullwave/full_wave_check.h"

namespace dipcalc {

std::string shown_inductance(float L) {
    std::string text = format_number(5, 2, L);
    // Drops the padding in front of the digits: "  1.50" would become "1.50".
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string full_wave_row(const DesignedDipole& dipole, NecEngine& engine) {
    const DipoleModel model{dipole.A, dipole.B, dipole.D, dipole.F, std::nullopt};
    CheckOptions options;
    // Neither the band nor the sweep is asked for.
    options.band = false;
    options.sweep = false;
    auto checked = check_dipole(model, dipole.L, engine, options);
    if (const auto* failure = std::get_if<CheckFailure>(&checked)) return check_row(*failure);
    CheckFigures& figures = std::get<CheckFigures>(checked);
    // Has to be set before check_row words the figures.
    figures.formula_shown = shown_inductance(dipole.L);
    return check_row(figures);
}

}  // namespace dipcalc
