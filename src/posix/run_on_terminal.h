// Makes the console ready on this process's terminal (or its redirected
// standard input and output) as a list of start steps, runs the program flow
// on it, carries out the ending and gives the terminal back as it was found.
#pragma once

namespace dipcalc {

class Console;

// Returns the exit status of the ending. With `full_wave_check` the dipole
// screen's design is checked by nec2c.
int run_on_terminal(void (*flow)(Console&), bool full_wave_check = false);

}  // namespace dipcalc
