// The one value that outlives a pass through a screen: the wire-diameter
// text, which the coil screen reads and the wire table empties after a "#".
// Every number lives in the pass that sets it, so nothing typed on one
// screen can show on another.
#pragma once

#include <string>

namespace dipcalc {

struct ProgramValues {
    std::string wire_entry;
};

}  // namespace dipcalc
