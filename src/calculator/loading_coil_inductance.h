// The loading-coil formula of the dipole screen: the inductance L in
// microhenries of each of the two coils of a shortened dipole, from its
// overall length A (feet), the distance B of each coil from the centre (feet),
// the conductor diameter D (inches) and the frequency F (MHz).
//
// Seventeen steps t1..t17, each stored as a single and read by later steps
// as stored. A failing step raises its error at site
// (loading_coil_segment, step number).
#pragma once

#include <array>
#include <cstdint>

#include "calculator/formula_steps.h"

namespace dipcalc {

inline constexpr std::uint16_t loading_coil_segment = 0x1C01;

struct DipoleEntries {
    float A, B, D, F;
};

struct LoadingCoilSteps {
    std::array<float, 18> t{};  // t[1]..t[17]; t[0] is unused
    float L() const { return t[17]; }
};

LoadingCoilSteps loading_coil_inductance(const DipoleEntries& in, const BeforeStep& before_each_step);

}  // namespace dipcalc
