#include "terminal/command_line.h"

#include <cstring>

namespace dipcalc {

Command read_command_line(int argc, const char* const* argv) {
    const char* option = nullptr;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (option != nullptr) return Command::usage_error;
        option = argv[i];
    }
    if (i < argc) ++i;  // the "--"
    if (i < argc) return Command::usage_error;
    if (option == nullptr) return Command::run;
    if (std::strcmp(option, "--help") == 0) return Command::help;
    if (std::strcmp(option, "--version") == 0) return Command::version;
    return Command::usage_error;
}

std::string help_text(std::string_view version, std::string_view scripted_example, std::string_view statuses) {
    return "dipcalc " + std::string(version) + " - loaded half-wave dipole calculator\n"
           "\n" + usage_text +
           "\n"
           "Computes the loading-coil inductance of a shortened dipole, designs the\n"
           "close-wound coil and shows an AWG copper-wire table on an 80x25 text\n"
           "screen. With standard output redirected it writes a plain-text transcript;\n"
           "with standard input redirected it reads one entry per line, for example:\n"
           "  " + std::string(scripted_example) + "\n"
           "\n"
           "Exit status: " + std::string(statuses) + "\n";
}

std::string version_text(std::string_view version) {
    return "dipcalc " + std::string(version) +
           "\n"
           "Copyright (C) 2026 the dipcalc developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace dipcalc
