// The top of the calculator: the loop over the four screens.
#pragma once

namespace dipcalc {

class Console;

// Runs the screens from the dipole screen on; leaves only by a ProgramEnding.
[[noreturn]] void run_program_flow(Console& console);

}  // namespace dipcalc
