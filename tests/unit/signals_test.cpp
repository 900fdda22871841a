#include "posix/signals.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "fake_system_calls.h"

namespace dipcalc {
namespace {

// The unit tests raise the watched signals and expect them to arrive, as in a
// program started with their default actions. Started under nohup (SIGHUP
// ignored) or in the background of a shell without job control (SIGINT
// ignored), the test program would inherit them ignored, and the watch keeps
// an inherited ignore on purpose: the tests start from the defaults instead.
class DefaultSignalActions : public ::testing::Environment {
public:
    void SetUp() override {
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGQUIT}) {
            std::signal(s, SIG_DFL);
        }
    }
};
[[maybe_unused]] ::testing::Environment* const default_signal_actions =
    ::testing::AddGlobalTestEnvironment(new DefaultSignalActions);

// In the background with SIGTTIN ignored (so the program cannot stop as a
// read there would), the wait looks again now and then until the program is
// in the foreground; SIGTERM meanwhile ends it.
struct BackgroundCase {
    const char* name;
    int raised;  // before the wait, 0 for none
    std::optional<int> ended;
    int looks_left;
};

const BackgroundCase background_cases[] = {
    {"brought to the foreground", 0, std::nullopt, 0},
    {"terminated while waiting", SIGTERM, SIGTERM, 1},
};

TEST(SignalWatch, WaitsForTheForegroundWithoutStopping) {
    for (const BackgroundCase& c : background_cases) {
        SCOPED_TRACE(c.name);
        std::signal(SIGTTIN, SIG_IGN);
        {
            testing::FakeSystemCalls sys;
            sys.foreground_after = 3;
            SignalWatch signals;
            EXPECT_FALSE(signals.watches(SIGTTIN)) << "ignored at start, it stays ignored";
            if (c.raised != 0) std::raise(c.raised);
            EXPECT_EQ(signals.wait_for_foreground(sys, testing::FakeSystemCalls::input_fd), c.ended);
            EXPECT_EQ(sys.foreground_after, c.looks_left);
        }
        std::signal(SIGTTIN, SIG_DFL);
    }
}

// A break typed in raw mode goes on, once the terminal is given back, to the
// terminal's foreground group, the one the program was in when it was typed;
// a group that has become the foreground without the program is not sent it.
// The program leads a session of its own on a terminal, with SIGINT ignored
// (so the call returns); a bystander shows what was sent: it dies of the
// break if one reached it, else of the SIGTERM that follows.
struct TypedBreakCase {
    const char* name;
    bool bystander_is_the_foreground;  // in a group of its own; else in the program's
    int bystander_ended_by;
};

const TypedBreakCase typed_break_cases[] = {
    {"the program's group is the foreground: the break reaches it", false, SIGINT},
    {"another group is the foreground: it is not sent the break", true, SIGTERM},
};

TEST(TypedBreak, GoesOnOnlyToTheForegroundGroupOfTheProgram) {
    for (const TypedBreakCase& c : typed_break_cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int master = -1;
            int slave = -1;
            if (setsid() < 0 || openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 ||
                ioctl(slave, TIOCSCTTY, 0) != 0)
                _exit(100);
            { SignalWatch fresh; }  // no SIGINT recorded: the break was typed
            const pid_t bystander = fork();
            if (bystander == 0) {
                if (c.bystander_is_the_foreground) setpgid(0, 0);
                pause();
                _exit(0);
            }
            if (c.bystander_is_the_foreground) {
                setpgid(bystander, bystander);  // as the bystander does: whichever runs first
                if (tcsetpgrp(slave, bystander) != 0) _exit(101);
            }
            std::signal(SIGINT, SIG_IGN);
            read_typed_breaks_from(slave);
            end_as_signalled(128 + SIGINT);
            kill(bystander, SIGTERM);
            int status = 0;
            waitpid(bystander, &status, 0);
            _exit(WIFSIGNALED(status) ? WTERMSIG(status) : 102);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.bystander_ended_by);
    }
}

}  // namespace
}  // namespace dipcalc
