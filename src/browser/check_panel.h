// The page's panel under the screen for the full-wave check of the dipole
// just designed: the report `dipcalc check` prints, the SVG plot of SWR
// against frequency and the plot as text (for a screen reader, and for
// whoever wants the numbers), all from the check's own figures.
#pragma once

#include <string>

#include "console/console_device.h"
#include "fullwave/full_wave_check.h"
#include "fullwave/nec_engine.h"

namespace dipcalc {

struct CheckPanel {
    std::string report;     // or, when the check cannot be made, why
    std::string svg;        // empty then
    std::string plot_text;  // empty then
};

// Runs the whole check (band and sweep).
CheckPanel check_panel(const DesignedDipole& dipole, NecEngine& engine);

// The sweep's points, one line each, and the 2:1 band.
std::string swr_plot_text(const CheckFigures& figures);

}  // namespace dipcalc
