// The dipole screen's full-wave check row, the same in every host: the
// check of the designed dipole without the plot's sweep, in one line of at
// most 79 columns.
#pragma once

#include <string>

#include "console/console_device.h"
#include "fullwave/nec_engine.h"

namespace dipcalc {

std::string full_wave_row(const DesignedDipole& dipole, NecEngine& engine);

// The coil's digits as the dipole screen's result line shows them.
std::string shown_inductance(float L);

}  // namespace dipcalc
