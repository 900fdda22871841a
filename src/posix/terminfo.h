// The terminal's capabilities from the terminfo database (ncurses' libtinfo).
#pragma once

#include "terminal/output/terminal_capabilities.h"

namespace dipcalc {

// The entry that `term` names (null or empty: none). A name without an
// entry, or a database that cannot be read, gives the undescribed defaults.
TerminalCapabilities read_terminfo(const char* term);

}  // namespace dipcalc
