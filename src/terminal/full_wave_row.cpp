#include "terminal/full_wave_row.h"

namespace dipcalc {

std::string full_wave_row(const DesignedDipole&, NecEngine&) { return "NEC-2: NOT YET"; }

}  // namespace dipcalc
