// The program run with no terminal at all: standard input a pipe fed a
// script, standard output and standard error pipes. This is how scripts use
// the calculator (its transcript mode).
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

namespace dipcalc::e2e {

struct PipedRun {
    std::string output;  // standard output
    std::string errors;  // standard error
    ExitStatus status;
};

PipedRun run_piped(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                   Millis limit = Millis{5000});

// The lines of a text, split at "\n" (a last line without "\n" counts too).
std::vector<std::string> lines_of(const std::string& text);

}  // namespace dipcalc::e2e
