// The coil screen: designs a close-wound loading coil from the wire
// diameter, the coil-form diameter and the wanted inductance, and offers the
// coil menu. Typing "#" for the wire diameter opens the wire table instead.
#pragma once

#include "calculator/program_values.h"
#include "calculator/screen_script.h"

namespace dipcalc {

class Console;

// Hands back wire table, restart (a second zero wire diameter) or the coil
// menu answer.
ScreenOutcome run_coil_screen(Console& console, ProgramValues& values);

}  // namespace dipcalc
