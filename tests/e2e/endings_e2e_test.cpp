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

TEST(Endings, NormalEndGivesTheTerminalBack) {
    for (int rows : {25, 24}) {
        SCOPED_TRACE("rows " + std::to_string(rows));
        Launch launch;
        launch.rows = rows;
        PtySession session(launch);
        type_entries(session, typical_pass);
        EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
        EXPECT_TRUE(terminal_given_back(session));
    }
}

}  // namespace
}  // namespace dipcalc::e2e
