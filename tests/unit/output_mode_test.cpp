/*
 * Checks how output_mode chooses from two inputs: whether there is a terminal, and the value of
 * TERM. Both tests walk the same table; with a terminal the row decides between plain_terminal and
 * drawn, without one each row must give transcript.
 */
#include "terminal/output_mode.h"

#include <gtest/gtest.h>

namespace dipcalc {
namespace {

struct TermCase {
    const char* term;  // null: TERM unset
    OutputMode on_a_terminal;
};

const TermCase term_cases[] = {
    {nullptr, OutputMode::plain_terminal},
    {"", OutputMode::plain_terminal},
    {"dumb", OutputMode::plain_terminal},
    {"dumb-emacs-ansi", OutputMode::plain_terminal},
    {"unknown", OutputMode::plain_terminal},
    {"dialup", OutputMode::plain_terminal},
    {"network", OutputMode::plain_terminal},
    {"lpr", OutputMode::plain_terminal},
    {"printer", OutputMode::plain_terminal},
    {"glasstty", OutputMode::plain_terminal},
    {"xterm-256color", OutputMode::drawn},
    {"xterm", OutputMode::drawn},
    {"linux", OutputMode::drawn},
    {"screen", OutputMode::drawn},
    {"tmux-256color", OutputMode::drawn},
    {"vt100", OutputMode::drawn},
    {"xterm-kitty", OutputMode::drawn},
    {"dumbbell", OutputMode::drawn},  // only "dumb" itself and its "dumb-" variants
    {"DUMB", OutputMode::drawn},      // terminal names are lower case
};

TEST(OutputMode, FromTermOnATerminal) {
    for (const TermCase& c : term_cases) {
        // Keeps the row with TERM unset apart from the row with an empty TERM in a failure
        // message.
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        EXPECT_EQ(output_mode(true, c.term), c.on_a_terminal);
        // The two functions must agree: a terminal is drawn on exactly when its name is one that
        // addresses the cursor.
        EXPECT_EQ(addresses_cursor(c.term), c.on_a_terminal == OutputMode::drawn);
    }
}

TEST(OutputMode, WithoutATerminalAlwaysATranscript) {
    for (const TermCase& c : term_cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        EXPECT_EQ(output_mode(false, c.term), OutputMode::transcript);
    }
}

}  // namespace
}  // namespace dipcalc
