// The endings of the program on a terminal: the exit status and the
// terminal given back exactly as it was found.
#include <gtest/gtest.h>

#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

// Types each entry once the program has answered the one before.
void type_entries(PtySession& session, const std::vector<std::string>& entries) {
    session.settle();
    for (const std::string& entry : entries) {
        session.type(entry);
        session.settle();
    }
}

const std::vector<std::string> typical_pass = {"50\r", "10\r", "0.0641\r", "7.15\r", "4\r"};

struct Window {
    const char* name;
    int rows;
    int cols;
    bool truecolor;
};

DIPCALC_E2E_PRINTS_NAME(Window)

const Window windows[] = {
    {"At80x25", 25, 80, false},
    {"At80x24", 24, 80, false},
    {"Truecolor", 25, 80, true},
    {"TooSmallWindow", 20, 60, false},
};

class NormalEndTest : public ::testing::TestWithParam<Window> {};

TEST_P(NormalEndTest, GivesTheTerminalBack) {
    const Window& w = GetParam();
    Launch launch;
    launch.rows = w.rows;
    launch.cols = w.cols;
    launch.truecolor = w.truecolor;
    PtySession session(launch);
    type_entries(session, typical_pass);
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, NormalEndTest, ::testing::ValuesIn(windows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
