// The wire table screen: the AWG copper sizes 1 to 32 and PRESS <ENTER>.
// Its outcome is always back to the coil screen.
#pragma once

#include "calculator/program_values.h"
#include "calculator/screen_script.h"

namespace dipcalc {

class Console;

ScreenOutcome run_wire_table_screen(Console& console, ProgramValues& values);

}  // namespace dipcalc
