#include "fullwave/full_wave_check.h"

namespace dipcalc {

std::variant<CheckFigures, CheckFailure> check_dipole(const DipoleModel&, double, NecEngine&, const CheckOptions&) {
    return CheckFailure{CheckFailure::Cause::model, "not yet"};
}

}  // namespace dipcalc
