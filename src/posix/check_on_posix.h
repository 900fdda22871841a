// `dipcalc check A B D F` in the POSIX host: the arguments read, nec2c run
// on PATH, the report or JSON on standard output, the plot into its file.
// A signal that ends the program while nec2c runs first kills it and
// removes its folder, then ends the program as that signal.
#pragma once

#include "fullwave/nec_engine.h"
#include "terminal/command_line.h"

namespace dipcalc {

// The check of `args` on `engine`, its results written: the signals that
// end a check are recorded while it runs and have their actions back on
// every way out.
int check_with_engine(const CheckArguments& args, NecEngine& engine);

// The exit status: 0 checked, 1 not (the reason on standard error), 2 a
// usage error.
int check_on_posix(int argc, const char* const* argv);

}  // namespace dipcalc
