// Signals the program was started with ignored stay ignored, as under nohup
// or in a job a script started in the background: a hang-up or an interrupt
// sent then does not end the program. The terminal going away still ends it,
// through its input.
#include <gtest/gtest.h>

#include <csignal>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

// The calculator started by a shell that ignores `signals` (trap ''), which
// an exec keeps ignored.
Launch ignoring(const std::string& signals) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", "trap '' " + signals + "; exec \"$0\"", DIPCALC_BINARY};
    return launch;
}

struct IgnoredSignal {
    const char* name;
    const char* ignored;  // as trap names them
    int sent;
};

DIPCALC_E2E_PRINTS_NAME(IgnoredSignal)

const IgnoredSignal ignored_signals[] = {
    {"HangUpUnderNohup", "HUP", SIGHUP},
    {"InterruptInABackgroundScriptJob", "INT QUIT", SIGINT},
    {"QuitInABackgroundScriptJob", "INT QUIT", SIGQUIT},
    {"Terminate", "TERM", SIGTERM},
    {"PowerFailure", "PWR", SIGPWR},
};

class IgnoredSignalTest : public ::testing::TestWithParam<IgnoredSignal> {};

TEST_P(IgnoredSignalTest, DoesNotEndTheProgram) {
    PtySession session(ignoring(GetParam().ignored));
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"50\r"});
    session.send_signal(GetParam().sent);
    type_keys(session, {"10\r", "0.0641\r", "7.15\r", "4\r"});
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, IgnoredSignalTest, ::testing::ValuesIn(ignored_signals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IgnoredSignals, ATerminalThatGoesAwayStillEndsTheProgram) {
    PtySession session(ignoring("HUP"));
    ASSERT_TRUE(wait_until_ready(session));
    session.hang_up();
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(128 + SIGHUP));
}

// A break typed where SIGINT was ignored at the start: the program does not
// end by a signal its parent chose to ignore; the status says it.
TEST(IgnoredSignals, ABreakWithSigintIgnoredEndsWith130) {
    PtySession session(ignoring("INT"));
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"12\x03"});
    ASSERT_TRUE(session.wait_for_text(key_wait_text));
    EXPECT_EQ(press_until_end(session), ExitStatus::exited(130));
    EXPECT_TRUE(terminal_given_back(session));
}

// Gone before the program looks at it (the window closed while the program
// was being started): the same ending as later in the run.
TEST(IgnoredSignals, ATerminalGoneBeforeTheStartEndsAsAHangUp) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", "trap '' HUP; echo ignoring; sleep 0.3; exec \"$0\"", DIPCALC_BINARY};
    PtySession session(launch);
    ASSERT_TRUE(session.wait_for_text("ignoring"));
    session.hang_up();
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(128 + SIGHUP));
}

}  // namespace
}  // namespace dipcalc::e2e
