// The top of the calculator: the loop over the four screens, from the
// dipole screen on, with the transitions between them as a table.
#pragma once

#include <optional>

#include "calculator/screen_script.h"
#include "console/endings.h"

namespace dipcalc {

class Console;

// Runs the screens from the dipole screen on; leaves only by a ProgramEnding.
[[noreturn]] void run_program_flow(Console& console);

// The screen that follows an outcome of `from`; nullopt: the program ends.
// A menu answer goes through the menu rule, which may end the program with
// a run-time error report at `site`.
std::optional<ScreenId> next_screen(ScreenId from, const ScreenOutcome& outcome, ErrorSite site);

}  // namespace dipcalc
