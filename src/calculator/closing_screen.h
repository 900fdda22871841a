// The closing screen: the banner on row 5 of a cleared screen. Its outcome
// is always the end of the program.
#pragma once

#include "calculator/screen_script.h"

namespace dipcalc {

class Console;

ScreenOutcome run_closing_screen(Console& console);

}  // namespace dipcalc
