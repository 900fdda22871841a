// dipcalc for the Windows console: answers its options, or makes the
// console ready and starts the flow.
#include <cstdio>
#include <cstring>

#include "calculator/program_flow.h"
#include "terminal/command_line.h"
#include "windows/run_in_console.h"

namespace {

const char help[] =
    "dipcalc " DIPCALC_VERSION " - loaded half-wave dipole calculator\n"
    "\n"
    "usage: dipcalc [--help | --version]\n"
    "\n"
    "Computes the loading-coil inductance of a shortened dipole, designs the\n"
    "close-wound coil and shows an AWG copper-wire table on an 80x25 text\n"
    "screen. With its output redirected it writes a plain-text transcript;\n"
    "with its input redirected it reads one entry per line, for example:\n"
    "  dipcalc < entries.txt > out.txt\n"
    "\n"
    "Exit status: 0 normal end, 1 run-time error, 130 break, 129 the console\n"
    "window closed.\n";

// An answer that could not be written all the way is a failure, said on
// standard error: a script must not take a truncated help for the help.
int answer(const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fputs("dipcalc: write error\n", stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    switch (dipcalc::read_command_line(argc, argv)) {
        case dipcalc::Command::run: return dipcalc::run_in_console(dipcalc::run_program_flow);
        case dipcalc::Command::help: return answer(help);
        case dipcalc::Command::version: return answer(dipcalc::version_text(DIPCALC_VERSION).c_str());
        case dipcalc::Command::usage_error: break;
    }
    std::fputs(dipcalc::usage_text, stderr);
    return 2;
}
