// The full-wave check's engine in the POSIX host: nec2c, found on PATH, run
// as a child process on a deck in a private temporary folder, the way lp is
// started (every signal at its default action, none blocked). Each run has
// a bounded time, the whole check another; a child past it, or one the
// caller breaks off, is killed and reaped, and the folder is removed, on
// every way out (an exception from the caller's hook too).
#pragma once

#include <functional>
#include <string>

#include "fullwave/nec_engine.h"

namespace dipcalc {

class Nec2cEngine final : public NecEngine {
public:
    // Asked every few milliseconds while nec2c runs; false breaks it off.
    using KeepGoing = std::function<bool()>;

    Nec2cEngine(int budget_ms, KeepGoing keep_going = {}, std::string program = "nec2c");
    NecReply run(std::string_view deck) override;

private:
    long long deadline_ms_;
    KeepGoing keep_going_;
    std::string program_;
};

// The words for a missing engine, naming the Debian package.
std::string missing_nec2c_text();

}  // namespace dipcalc
