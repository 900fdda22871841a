// The program's command line, the same in every host that has one: no
// argument runs the calculator, --check runs it with the full-wave check
// on the dipole screen, --help and --version answer and end, and "--" ends
// the options, as POSIX utilities take it; the calculator takes no
// operands. "check A B D F" checks one dipole and ends. Each host words its
// own help (its examples and statuses).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dipcalc {

enum class Command : std::uint8_t { run, run_with_check, check, help, version, usage_error };

Command read_command_line(int argc, const char* const* argv);

// What `dipcalc check` was given: the dipole screen's four entries (feet,
// feet, inches, MHz) and its options.
struct CheckArguments {
    double A = 0, B = 0, D = 0, F = 0;
    bool json = false;
    std::optional<std::string> svg_file;
    std::optional<double> height_ft;
};

// For Command::check; nullopt: a wrong count, a non-number or an unknown
// option (the check's usage on stderr, status 2).
std::optional<CheckArguments> read_check_arguments(int argc, const char* const* argv);

// The answer to --help: what the program does, then this host's example
// of a scripted run and its exit statuses.
std::string help_text(std::string_view version, std::string_view scripted_example, std::string_view statuses);
// The answer to --version.
std::string version_text(std::string_view version);

inline constexpr char usage_text[] =
    "usage: dipcalc [--check | --help | --version]\n"
    "       dipcalc check A B D F [--json] [--svg FILE] [--height FT]\n";
inline constexpr char check_usage_text[] =
    "usage: dipcalc check A B D F [--json] [--svg FILE] [--height FT]\n"
    "  A length (ft), B coil from the centre (ft), D wire diameter (in), F frequency (MHz)\n";

}  // namespace dipcalc
