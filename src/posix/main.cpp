// dipcalc: the loaded-dipole calculator. Makes the console ready and starts the flow.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "calculator/program_flow.h"
#include "posix/check_on_posix.h"
#include "posix/standard_descriptors.h"
#include "posix/run_on_terminal.h"
#include "posix/signals.h"
#include "terminal/command_line.h"

namespace {

const char scripted_example[] = "printf '50\\n10\\n0.0641\\n7.15\\n4\\n' | dipcalc > out.txt";
const char statuses[] = "0 normal end, 1 run-time error, 130 break, 128+N signal N.";

// An answer that could not be written all the way is a failure, said on
// standard error: a script must not take a truncated help for the help.
int answer(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    const int flush_error = errno;
    if (written && std::fclose(stdout) == 0) return 0;
    std::fprintf(stderr, "dipcalc: write error: %s\n", std::strerror(written ? errno : flush_error));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit is a write error like any other, in
    // every command (a run's signal watch keeps it ignored; children start
    // with the default).
    std::signal(SIGXFSZ, SIG_IGN);
    if (!dipcalc::occupy_closed_standard_descriptors()) return 1;
    switch (dipcalc::read_command_line(argc, argv)) {
        case dipcalc::Command::run:
            return dipcalc::end_as_signalled(dipcalc::run_on_terminal(dipcalc::run_program_flow));
        case dipcalc::Command::run_with_check:
            return dipcalc::end_as_signalled(dipcalc::run_on_terminal(dipcalc::run_program_flow, true));
        case dipcalc::Command::help: return answer(dipcalc::help_text(DIPCALC_VERSION, scripted_example, statuses));
        case dipcalc::Command::version: return answer(dipcalc::version_text(DIPCALC_VERSION));
        case dipcalc::Command::check: return dipcalc::check_on_posix(argc, argv);
        case dipcalc::Command::usage_error: break;
    }
    std::fputs(dipcalc::usage_text, stderr);
    return 2;
}
