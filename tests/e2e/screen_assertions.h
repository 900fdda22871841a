// gtest assertions over the emulator's screen and the terminal given back,
// printing the readable report on failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pty_session.h"
#include "screen_fixture.h"
#include "terminal_given_back.h"
#include "transcript_fixture.h"

namespace dipcalc::e2e {

// Compares the screen as it was last pumped and waits for nothing, so let the session become quiet
// first. The report on failure ends with the whole screen written as a fixture.
inline ::testing::AssertionResult screen_matches(const ScreenFixture& expected, const PtySession& session,
                                                 ColorMode mode) {
    std::string report = compare_screen(expected, session.screen(), mode);
    if (report.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n" << report;
}

// Passes when terminal_left_behind() has nothing to report. The newline before the report keeps
// its first line aligned with the rest.
inline ::testing::AssertionResult terminal_given_back(const PtySession& session) {
    std::string report = terminal_left_behind(session);
    if (report.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n" << report;
}

// Takes a plain string and not a session, so it serves both terminal_output() and piped_output().
// The count is passed on to compare_transcript() unchanged.
inline ::testing::AssertionResult transcript_matches(const std::vector<std::string>& expected,
                                                     const std::string& output, size_t count = 0) {
    std::string report = compare_transcript(expected, output, count);
    if (report.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n" << report;
}

// Names a table row in gtest's messages.
#define DIPCALC_E2E_PRINTS_NAME(Case) \
    inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace dipcalc::e2e
