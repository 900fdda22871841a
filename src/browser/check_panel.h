// The page's panel under the screen for the full-wave check of the dipole
// just designed: the report `dipcalc check` prints, the SVG plot of SWR
// against frequency and the plot as text (for a screen reader, and for
// whoever wants the numbers), all from the check's own figures.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "console/console_device.h"
#include "fullwave/full_wave_check.h"
#include "fullwave/nec_engine.h"

namespace dipcalc {

struct CheckPanel {
    std::string report;     // or, when the check cannot be made, why
    std::string svg;        // empty then
    std::string plot_text;  // empty then
};

// The check in two steps, so that the page can run the plot's sweep in
// decks of its own side by side (sweep_decks): the check without the
// sweep, or the panel when there is nothing to sweep (the check failed);
// then the panel from the sweep's replies.
std::variant<CheckFigures, CheckPanel> check_before_sweep(const DesignedDipole& dipole, NecEngine& engine);
CheckPanel panel_after_sweep(CheckFigures& figures, std::span<const NecReply> replies);

// The sweep's points, one line each, and the 2:1 band.
std::string swr_plot_text(const CheckFigures& figures);

}  // namespace dipcalc
