// The dipole screen: the banner, the picture of the loaded dipole, the four
// entries A, B, D and F, the inductance L of each loading coil and the main
// menu. Hands back restart (a second zero) or the main menu answer.
#pragma once

#include "calculator/screen_script.h"

namespace dipcalc {

class Console;

ScreenOutcome run_dipole_screen(Console& console);

}  // namespace dipcalc
