// Makes the Windows console ready (or the redirected standard input and
// output), runs the program flow on it, carries out the ending and gives
// the console back as it was found.
#pragma once

namespace dipcalc {

class Console;
class ConsoleApi;
class PrintSpooler;

// Returns the exit status of the ending.
int run_in_console(void (*flow)(Console&));
// The same through these calls (a test's fake console and spooler).
int run_in_console(void (*flow)(Console&), ConsoleApi& api, PrintSpooler& spooler);

}  // namespace dipcalc
