// `dipcalc check A B D F` in the Windows console: the check command of every
// host, with nec2c.exe beside the program as its engine. Ctrl+C or
// Ctrl+Break while nec2c runs ends the child and the check (status 130),
// its temporary files removed.
#pragma once

namespace dipcalc {

int check_in_console(int argc, const char* const* argv);

}  // namespace dipcalc
