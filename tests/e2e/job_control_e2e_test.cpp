// Signals from outside that are not the calculator's own endings: a fatal
// signal gives the terminal back and ends the program by that signal; a
// stopped job gives the terminal back and takes it again when continued.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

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

// Every signal whose default action ends a process, the rare ones and the
// real-time ones (those the C library does not keep for itself) included.
const FatalSignal fatal_signals[] = {
    {"Quit", SIGQUIT},       {"Segv", SIGSEGV},        {"Abort", SIGABRT},      {"Bus", SIGBUS},
    {"Fpe", SIGFPE},         {"Illegal", SIGILL},      {"User1", SIGUSR1},      {"Alarm", SIGALRM},
    {"StackFault", SIGSTKFLT}, {"Io", SIGIO},          {"Power", SIGPWR},       {"RealTimeFirst", SIGRTMIN},
    {"RealTimeMiddle", SIGRTMIN + 15}, {"RealTimeLast", SIGRTMAX},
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

struct StopSignal {
    const char* name;
    int signal;
};

DIPCALC_E2E_PRINTS_NAME(StopSignal)

// A stop from the keyboard, and the stops the system sends a program that
// touches the terminal from the background.
const StopSignal stop_signals[] = {
    {"TerminalStop", SIGTSTP},
    {"TerminalInput", SIGTTIN},
    {"TerminalOutput", SIGTTOU},
};

class StoppedJobTest : public ::testing::TestWithParam<StopSignal> {};

// A job-control shell runs the calculator as its foreground job, as a user's
// shell does (a stop needs a parent in the same session); after the job
// stops, the shell waits for a line, then brings the job back with fg.
TEST_P(StoppedJobTest, GivesTheTerminalBackAndTakesItAgain) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", std::string("set -m; ") + DIPCALC_BINARY + "; read line; fg"};
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    pid_t calculator = child_of(session.pid());
    ASSERT_GT(calculator, 0);

    kill(calculator, GetParam().signal);
    ASSERT_TRUE(wait_until_stopped(calculator));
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

INSTANTIATE_TEST_SUITE_P(Dipcalc, StoppedJobTest, ::testing::ValuesIn(stop_signals),
                         [](const auto& info) { return std::string(info.param.name); });

// Started in the background (with SIGTTOU ignored, so that setting the
// terminal would not stop it), the calculator waits without touching the
// terminal until the shell brings it to the foreground.
TEST(JobControl, StartedInTheBackgroundWaitsForTheForeground) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", std::string("set -m; trap '' TTOU; ") + DIPCALC_BINARY + " & read line; fg"};
    PtySession session(launch);
    pid_t calculator = -1;
    const auto give_up = std::chrono::steady_clock::now() + wait_limit;
    while ((calculator = child_of(session.pid())) <= 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(Millis{5});
    ASSERT_GT(calculator, 0);
    ASSERT_TRUE(wait_until_stopped(calculator));
    session.wait_quiet();
    EXPECT_EQ(termios_difference(session.termios_at_start(), session.termios_now()), "") << "terminal untouched";
    EXPECT_FALSE(session.screen_contains("LOADED DIPOLE")) << "nothing drawn over the shell";

    session.type("\n");  // the shell's read, then fg
    ASSERT_TRUE(wait_until_ready(session));
    EXPECT_EQ(session.termios_now().c_lflag & (ECHO | ICANON), 0u) << "raw mode in the foreground";
    type_keys(session, then(typical_entries, {"4\r"}));
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace dipcalc::e2e
