// The ending a piece of code must throw: a test fails where it returns
// instead, and then goes on with an ending that matches no expected one.
#pragma once

#include <gtest/gtest.h>

#include <source_location>

#include "support/ending_of.h"

namespace dipcalc::testing {

// An ending of no kind the program has: every check of its kind fails.
constexpr EndingKind no_ending = static_cast<EndingKind>(0xFF);

template <class Body>
ProgramEnding expected_ending(Body&& body, std::source_location caller = std::source_location::current()) {
    if (auto ending = ending_of(std::forward<Body>(body))) return *ending;
    ADD_FAILURE_AT(caller.file_name(), static_cast<int>(caller.line())) << "the program did not end";
    return ProgramEnding{no_ending};
}

}  // namespace dipcalc::testing
