// `dipcalc check A B D F` in the POSIX host: the arguments read, nec2c run
// on PATH, the report or JSON on standard output, the plot into its file.
// A signal that ends the program while nec2c runs first kills it and
// removes its folder, then ends the program as that signal.
#pragma once

namespace dipcalc {

// The exit status: 0 checked, 1 not (the reason on standard error), 2 a
// usage error.
int check_on_posix(int argc, const char* const* argv);

}  // namespace dipcalc
