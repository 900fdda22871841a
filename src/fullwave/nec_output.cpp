#include "fullwave/nec_output.h"

namespace dipcalc {

std::variant<std::vector<InputImpedance>, UnreadableOutput> read_nec_output(std::string_view) {
    return UnreadableOutput{"not yet"};
}

}  // namespace dipcalc
