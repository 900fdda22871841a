// The program's command line, the same in every host that has one: no
// argument runs the calculator, --help and --version answer and end, and
// "--" ends the options, as POSIX utilities take it; the calculator takes
// no operands. Each host words its own help (its examples and statuses).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dipcalc {

enum class Command : std::uint8_t { run, help, version, usage_error };

Command read_command_line(int argc, const char* const* argv);

// The answer to --help: what the program does, then this host's example
// of a scripted run and its exit statuses.
std::string help_text(std::string_view version, std::string_view scripted_example, std::string_view statuses);
// The answer to --version.
std::string version_text(std::string_view version);

inline constexpr char usage_text[] = "usage: dipcalc [--help | --version]\n";

}  // namespace dipcalc
