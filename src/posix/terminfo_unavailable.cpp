// read_terminfo where no libtinfo exists for the target (Debian 12 has none
// for riscv64): as with a terminfo database that cannot be read, the
// terminal is undescribed and gets the defaults.
#include "posix/terminfo.h"

namespace dipcalc {

TerminalCapabilities read_terminfo(const char*) { return {}; }

}  // namespace dipcalc
