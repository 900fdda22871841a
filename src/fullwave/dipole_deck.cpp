#include "fullwave/dipole_deck.h"

namespace dipcalc {

int DipoleLayout::total_segments() const { return 1 + 2 * (inner_segments + 1 + outer_segments) - (coils_on_feed() ? 2 : 0); }

std::variant<DipoleLayout, ModelRefusal> lay_out_dipole(const DipoleModel&, int) {
    return ModelRefusal{"not yet"};
}

std::string dipole_deck(const DipoleLayout&, CoilLoad, std::span<const double>) { return {}; }

}  // namespace dipcalc
