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

// Where a host writes the results. Each write gives back an empty text when
// all was written, else the system's reason.
class CheckOutput {
public:
    virtual ~CheckOutput() = default;
    virtual std::string write_file(const std::string& path, const std::string& bytes) = 0;
    virtual std::string write_out(const std::string& text) = 0;
    virtual void write_err(const std::string& text) = 0;
};

// Writes the plot, the report and the words why, and gives the command's
// status: a plot or a report that cannot be written says so with the
// system's reason (status 1), and never stops the other being written.
int write_check_results(const CheckArguments& args, CheckCommandResult result, CheckOutput& output);

}  // namespace dipcalc
