#include "posix/signals.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dipcalc
