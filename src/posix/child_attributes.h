// How the program starts every child (the printer, the NEC-2 engine): each
// is a program of its own, so every signal is at its default action and
// none is blocked (SIGPIPE is ignored here, the signals the program was
// started with stay ignored here, and a mask may be set for a moment).
#pragma once

#include <spawn.h>

namespace dipcalc {

class ChildAttributes {
public:
    // `more_flags`: other POSIX_SPAWN_ flags beside those of the signals.
    explicit ChildAttributes(short more_flags = 0);
    ~ChildAttributes() { posix_spawnattr_destroy(&attributes_); }
    ChildAttributes(const ChildAttributes&) = delete;
    ChildAttributes& operator=(const ChildAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

}  // namespace dipcalc
