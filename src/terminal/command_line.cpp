/*
 * Sorts the argument list into one Command, reads the operands and options of the check, and words
 * the help and version texts. read_command_line looks only at the first argument to recognise the
 * check; read_check_arguments then starts at argv[2], so it relies on that answer having been
 * Command::check. Nothing is printed here: wrong input comes back as usage_error or nullopt.
 */
#include "terminal/command_line.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dipcalc {

Command read_command_line(int argc, const char* const* argv) {
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0) return Command::check;
    const char* option = nullptr;
    int i = 1;
    // Stops at "--" or at the end. A second argument before "--" is refused, even the same option
    // twice.
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (option != nullptr) return Command::usage_error;
        option = argv[i];
    }
    // With "--help --" i ends at argc and the option counts; with "-- x" the x is left over, an
    // operand, and is refused.
    if (i < argc) ++i;  // the "--"
    if (i < argc) return Command::usage_error;
    if (option == nullptr) return Command::run;
    if (std::strcmp(option, "--help") == 0) return Command::help;
    if (std::strcmp(option, "--version") == 0) return Command::version;
    if (std::strcmp(option, "--check") == 0) return Command::run_with_check;
    return Command::usage_error;
}

namespace {

// A whole argument that is a finite number, as strtod reads it.
std::optional<double> number_argument(const char* text) {
    // strtod converts nothing here and leaves end on the terminator, so the test below would let
    // an empty argument through as 0.
    if (*text == '\0') return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // "12ft" stops at the f and is refused; "nan", "inf" and an overflowing "1e999" convert whole
    // but are not finite.
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CheckArguments> read_check_arguments(int argc, const char* const* argv) {
    CheckArguments args;
    // The order of these pointers is the order of the operands on the command line.
    double* entries[] = {&args.A, &args.B, &args.D, &args.F};
    std::size_t entered = 0;
    bool options_ended = false;
    for (int i = 2; i < argc; ++i) {
        const char* arg = argv[i];
        // Two dashes make an option, so "-5" still goes to number_argument as an entry. After "--"
        // every argument is taken as an entry.
        const bool option = !options_ended && arg[0] == '-' && arg[1] == '-';
        if (option && std::strcmp(arg, "--") == 0) {
            options_ended = true;
        } else if (option && std::strcmp(arg, "--json") == 0) {
            args.json = true;
        } else if (option && std::strcmp(arg, "--svg") == 0) {
            // The option's value is the next argument whatever it looks like; an option that
            // stands last has none and is refused.
            if (++i == argc) return std::nullopt;
            args.svg_file = argv[i];
        } else if (option && std::strcmp(arg, "--height") == 0) {
            if (++i == argc) return std::nullopt;
            args.height_ft = number_argument(argv[i]);
            if (!args.height_ft) return std::nullopt;
        } else if (option) {
            return std::nullopt;
        } else {
            // Testing the count before storing keeps a fifth number from being written past the
            // array.
            const std::optional<double> value = number_argument(arg);
            if (!value || entered == 4) return std::nullopt;
            *entries[entered++] = *value;
        }
    }
    if (entered != 4) return std::nullopt;
    return args;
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
           "dipcalc check A B D F checks one dipole (the dipole screen's entries) with the\n"
           "NEC-2 engine, nec2c: the coil that really resonates, the feed point and the\n"
           "SWR band; --json, --svg FILE and --height FT as the manual says. --check\n"
           "shows that check on the dipole screen.\n"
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
