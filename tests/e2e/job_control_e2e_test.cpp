// Signals from outside that are not the calculator's own endings: a fatal
// signal gives the terminal back and ends the program by that signal; a
// stopped job gives the terminal back and takes it again when continued.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

struct FatalSignal {
    const char* name;
    int signal;
};

DIPCALC_E2E_PRINTS_NAME(FatalSignal)

const FatalSignal fatal_signals[] = {
    {"Quit", SIGQUIT},   {"Segv", SIGSEGV},       {"Abort", SIGABRT}, {"Bus", SIGBUS},
    {"Fpe", SIGFPE},     {"Illegal", SIGILL},     {"User1", SIGUSR1}, {"Alarm", SIGALRM},
};

class FatalSignalTest : public ::testing::TestWithParam<FatalSignal> {};

TEST_P(FatalSignalTest, GivesTheTerminalBackAndEndsBySignal) {
    PtySession session(Launch{});
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"12"});
    session.send_signal(GetParam().signal);
    EXPECT_EQ(session.wait_exit(), ExitStatus::signalled(GetParam().signal));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, FatalSignalTest, ::testing::ValuesIn(fatal_signals),
                         [](const auto& info) { return std::string(info.param.name); });

// The only child of a process.
pid_t child_of(pid_t parent) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = -1;
    in >> child;
    return child;
}

// A job-control shell runs the calculator as its foreground job, as a user's
// shell does (a stop needs a parent in the same session); after the job
// stops, the shell waits for a line, then brings the job back with fg.
TEST(JobControl, StoppedJobGivesTheTerminalBackAndTakesItAgain) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", std::string("set -m; ") + DIPCALC_BINARY + "; read line; fg"};
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    pid_t calculator = child_of(session.pid());
    ASSERT_GT(calculator, 0);

    kill(calculator, SIGTSTP);
    session.wait_quiet();
    EXPECT_TRUE(terminal_given_back(session)) << "while the job is stopped";

    session.disturb_screen("\x1b[H\x1b[2J");
    session.type("\n");  // the shell's read, then fg
    ASSERT_TRUE(session.wait_for_text(first_prompt));
    EXPECT_TRUE(screen_matches(load_fixture("dipole_banner.screen"), session, ColorMode::ansi16));
    EXPECT_EQ(session.termios_now().c_lflag & (ECHO | ICANON), 0u) << "raw mode again";

    type_keys(session, then(typical_entries, {"4\r"}));
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace dipcalc::e2e
