// How a piece of code ended the program, caught for a test: the ending it
// threw, or nothing when it returned. Free of the test library, so that the
// self-check program can use it too; expected_ending.h adds the test failure.
#pragma once

#include <optional>
#include <utility>

#include "console/endings.h"

namespace dipcalc::testing {

template <class Body>
std::optional<ProgramEnding> ending_of(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const ProgramEnding& ending) {
        return ending;
    }
    return std::nullopt;
}

}  // namespace dipcalc::testing
