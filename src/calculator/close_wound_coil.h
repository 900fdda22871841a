// The close-wound coil formula of the coil screen: turns, winding length and
// wire length of a single-layer coil wound turn against turn, from the wire
// diameter (mils), the coil-form diameter (inches) and the wanted inductance
// (microhenries). It solves Wheeler's r^2 N^2 = L (9 r + 10 d (N + 1)) for the
// larger root N.
//
// Eleven steps, each stored as a single. A failing step raises its error at
// site (close_wound_coil_segment, step number).
#pragma once

#include <cstdint>

#include "calculator/formula_steps.h"
#include "numerics/extended.h"

namespace dipcalc {

inline constexpr std::uint16_t close_wound_coil_segment = 0x1C02;

struct CoilEntries {
    float wire_diameter, form_diameter, wanted_inductance;
};

// unrounded_turns is the value step 6 stores, turns the one step 7 rounds it to.
struct CoilDesign {
    float wire_inches, form_radius, disc_a, disc_b, disc_root, unrounded_turns, turns, coil_length,
        pi_copy, wire_length_in, wire_length_ft;
};

// Step 7: to hundredths with halves going up for either sign, the largest
// integer not above 100 * turns + 0.5, divided by 100.
Extended round_to_hundredths(const Extended& turns);

CoilDesign close_wound_coil(const CoilEntries& in, const BeforeStep& before_each_step);

}  // namespace dipcalc
