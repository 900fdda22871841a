// The endings of the program on a terminal: the exit status and the
// terminal given back exactly as it was found.
#include <gtest/gtest.h>

#include "pty_session.h"
#include "calculator_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

const Keys typical_pass = then(typical_entries, {"4\r"});

// The terminals a session can meet: its size, its colours, what it answers.
struct Window {
    const char* name;
    int rows;
    int cols;
    bool truecolor;
    Replies replies;
};

DIPCALC_E2E_PRINTS_NAME(Window)

const Window windows[] = {
    {"At80x25", 25, 80, false, Replies::none},
    {"At80x24", 24, 80, false, Replies::none},
    {"Truecolor", 25, 80, true, Replies::none},
    {"TooSmallWindow", 20, 60, false, Replies::none},
    {"AttributesOnlyTerminal", 25, 80, false, Replies::emulator},
    {"KittyTerminal", 25, 80, false, Replies::kitty},
};

Launch launch_in(const Window& w) {
    Launch launch;
    launch.rows = w.rows;
    launch.cols = w.cols;
    launch.truecolor = w.truecolor;
    launch.replies = w.replies;
    return launch;
}

class NormalEndTest : public ::testing::TestWithParam<Window> {};

TEST_P(NormalEndTest, GivesTheTerminalBack) {
    PtySession session(launch_in(GetParam()));
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, typical_pass);
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(terminal_given_back(session));
    // Kitty keyboard flags are pushed only where the terminal said it has them, and once.
    EXPECT_EQ(session.modes().kitty_pushes(), GetParam().replies == Replies::kitty ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, NormalEndTest, ::testing::ValuesIn(windows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
