#include "calculator_session.h"

#include <gtest/gtest.h>

#include <regex>

namespace dipcalc::e2e {

Keys then(Keys first, const Keys& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

bool wait_until_ready(PtySession& session) {
    bool fits = session.screen().cols() >= 80 && session.screen().rows() >= 24;
    return session.wait_for_text(fits ? first_prompt : size_notice);
}

void type_keys(PtySession& session, const Keys& keys) {
    // In too small a window the notice stays as it is and typing shows nothing.
    bool fits = session.screen().cols() >= 80 && session.screen().rows() >= 24;
    for (const std::string& key : keys) {
        session.type(key);
        const bool answered = fits ? session.settle() : session.wait_quiet();
        // A key that shows nothing goes through type_silent_key: here the
        // program did not answer, and the test must not go on as if it had.
        if (!answered) ADD_FAILURE() << "the program did not answer " << ::testing::PrintToString(key);
    }
}

void type_silent_key(PtySession& session, const std::string& key) {
    session.type(key);
    session.wait_quiet();
}

bool shows_report(const VtermScreen& screen, const std::string& message) {
    const std::regex report(message + " in line No line number in module DIPCALC  at address [0-9A-F]{4}:[0-9A-F]{4} *");
    for (int row = 1; row <= screen.rows(); ++row) {
        std::string text = screen.row_text(row);
        if (row < screen.rows() && text.back() != ' ') text += screen.row_text(row + 1);
        if (std::regex_match(text, report)) return true;
    }
    return false;
}

ExitStatus press_until_end(PtySession& session, const std::string& key) {
    for (int presses = 0; presses < 20 && !session.ended(); ++presses) {
        session.type(key);
        session.wait_quiet();
    }
    return session.wait_exit();
}

}  // namespace dipcalc::e2e
