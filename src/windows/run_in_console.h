// Makes the Windows console ready (or the redirected standard input and
// output), runs the program flow on it, carries out the ending and gives
// the console back as it was found.
#pragma once

#include <string>

namespace dipcalc {

class Console;
class ConsoleApi;
class PrintSpooler;

// Returns the exit status of the ending. With `check_engine` (the path of
// nec2c.exe) the dipole screen shows the full-wave check's row.
int run_in_console(void (*flow)(Console&), const std::wstring& check_engine = {});
// The same through these calls (a test's fake console and spooler).
int run_in_console(void (*flow)(Console&), ConsoleApi& api, PrintSpooler& spooler,
                   const std::wstring& check_engine = {});

}  // namespace dipcalc
