// dipcalc for the Windows console: answers its options, or makes the
// console ready and starts the flow.
#include <cstdio>
#include <cstring>

#include "calculator/program_flow.h"
#include "terminal/command_line.h"
#include "windows/check_in_console.h"
#include "windows/nec_child_process.h"
#include "windows/run_in_console.h"

namespace {

// PowerShell has no <, and 5.1 re-encodes a redirected transcript: cmd redirects.
const char scripted_example[] =
    "dipcalc < entries.txt > out.txt                   (Command Prompt)\n"
    "  cmd /c \"dipcalc < entries.txt > out.txt\"          (PowerShell)";
const char statuses[] =
    "0 normal end, 1 run-time error, 2 wrong command line,\n"
    "130 break, 129 the console window closed, 141 the output's reader gone.";

// An answer that could not be written all the way is a failure, said on
// standard error: a script must not take a truncated help for the help.
int answer(const char* text) {
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fputs("dipcalc: write error\n", stderr);
    return 1;
}

// Windows programs answer /? with their help, as --help.
dipcalc::Command read_windows_command_line(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "/?") == 0) return dipcalc::Command::help;
    return dipcalc::read_command_line(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    switch (read_windows_command_line(argc, argv)) {
        case dipcalc::Command::run: return dipcalc::run_in_console(dipcalc::run_program_flow);
        case dipcalc::Command::help:
            return answer(dipcalc::help_text(DIPCALC_VERSION, scripted_example, statuses).c_str());
        case dipcalc::Command::version: return answer(dipcalc::version_text(DIPCALC_VERSION).c_str());
        case dipcalc::Command::run_with_check:
            return dipcalc::run_in_console(dipcalc::run_program_flow, dipcalc::engine_beside_program());
        case dipcalc::Command::check: return dipcalc::check_in_console(argc, argv);
        case dipcalc::Command::usage_error: break;
    }
    std::fputs(dipcalc::usage_text, stderr);
    return 2;
}
