// `dipcalc check A B D F`: the full-wave check of one dipole as a command,
// the same in every host. The host runs the engine and writes what comes
// back: the report (or the JSON) on standard output, a line why on standard
// error, the SVG plot into the file named.
#pragma once

#include <optional>
#include <string>

#include "fullwave/nec_engine.h"
#include "terminal/command_line.h"

namespace dipcalc {

struct CheckCommandResult {
    int status = 0;  // 0 checked, 1 the model or the engine could not
    std::string out;
    std::string err;
    std::optional<std::string> svg;  // for args.svg_file, when checked
};

CheckCommandResult run_check_command(const CheckArguments& args, NecEngine& engine);

}  // namespace dipcalc
