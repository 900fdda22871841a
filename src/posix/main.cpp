// dipcalc: the loaded-dipole calculator. Makes the console ready and starts the flow.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "calculator/program_flow.h"
#include "posix/standard_descriptors.h"
#include "posix/run_on_terminal.h"
#include "posix/signals.h"

namespace {

const char usage[] =
    "usage: dipcalc [--help | --version]\n";

const char help[] =
    "dipcalc " DIPCALC_VERSION " - loaded half-wave dipole calculator\n"
    "\n"
    "usage: dipcalc [--help | --version]\n"
    "\n"
    "Computes the loading-coil inductance of a shortened dipole, designs the\n"
    "close-wound coil and shows an AWG copper-wire table on an 80x25 text\n"
    "screen. With standard output redirected it writes a plain-text transcript;\n"
    "with standard input redirected it reads one entry per line, for example:\n"
    "  printf '50\\n10\\n0.0641\\n7.15\\n4\\n' | dipcalc > out.txt\n"
    "\n"
    "Exit status: 0 normal end, 1 run-time error, 130 break, 128+N signal N.\n";

const char version[] =
    "dipcalc " DIPCALC_VERSION "\n"
    "Copyright (C) 2026 the dipcalc developers\n"
    "License MIT: <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// An answer that could not be written all the way is a failure, said on
// standard error: a script must not take a truncated help for the help.
int answer(const char* text) {
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    const int flush_error = errno;
    if (written && std::fclose(stdout) == 0) return 0;
    std::fprintf(stderr, "dipcalc: write error: %s\n", std::strerror(written ? errno : flush_error));
    return 1;
}

// The one option given, or none; "--" ends the options, as POSIX utilities
// take it. The calculator takes no operands.
struct Arguments {
    bool usable = true;
    const char* option = nullptr;
};

Arguments read_arguments(int argc, char** argv) {
    Arguments args;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (args.option != nullptr) return {false, nullptr};
        args.option = argv[i];
    }
    if (i < argc) ++i;  // the "--"
    if (i < argc) return {false, nullptr};
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    if (!dipcalc::occupy_closed_standard_descriptors()) return 1;
    const Arguments args = read_arguments(argc, argv);
    if (args.usable && args.option == nullptr)
        return dipcalc::end_as_signalled(dipcalc::run_on_terminal(dipcalc::run_program_flow));
    if (args.usable && std::strcmp(args.option, "--help") == 0) return answer(help);
    if (args.usable && std::strcmp(args.option, "--version") == 0) return answer(version);
    std::fputs(usage, stderr);
    return 2;
}
