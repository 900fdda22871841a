// One soak session carried out and judged: the program must not crash (no
// death by a signal it was not sent, no sanitizer report, only the exit
// statuses of its endings), must not hang (it ends within a bounded time of
// being asked to), must give the terminal back as it found it, and must write
// only well-formed output.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "soak/session_plan.h"

namespace dipcalc::soak {

struct SoakLimits {
    // The whole run of actions; past it the rest is skipped and reported.
    std::chrono::milliseconds actions{30000};
    // From the ending asked for to the program gone.
    std::chrono::milliseconds ending{15000};
    // A program that takes none of the keys typed for this long has hung.
    std::chrono::milliseconds input{5000};
};

struct SessionResult {
    std::uint64_t seed = 0;
    std::string ending;                 // how it ended, readably
    std::vector<std::string> findings;  // empty when the session was clean
    std::vector<std::string> notes;     // worth knowing, but no fault
    std::vector<std::string> reached;   // the screens and endings the output showed
    std::string output;                 // every byte the program wrote
    std::size_t output_bytes = 0;
    std::size_t sequences = 0;
    double seconds = 0;
};

SessionResult run_session(const SessionPlan& plan, const std::string& program, const SoakLimits& limits);

}  // namespace dipcalc::soak
