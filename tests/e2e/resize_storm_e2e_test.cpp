// A window dragged to a new size, or a storm of SIGWINCH: the program draws
// the screen once for the resizes that arrive together, not once a signal.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <string_view>

#include "calculator_session.h"
#include "pty_session.h"

namespace dipcalc::e2e {
namespace {

// A full draw starts by clearing the terminal.
std::size_t full_draws(std::string_view output) {
    constexpr std::string_view clear = "\x1b[H\x1b[2J";
    std::size_t count = 0;
    for (std::size_t at = output.find(clear); at != std::string_view::npos; at = output.find(clear, at + 1)) ++count;
    return count;
}

TEST(ResizeStorm, ResizesThatArriveTogetherAreDrawnOnce) {
    Launch launch;
    launch.replies = Replies::emulator;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    const std::size_t before = full_draws(session.terminal_output());
    // About a tenth of a second of signals, the program's output read all along.
    session.resize(30, 100);
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i) session.send_signal(SIGWINCH);
        session.wait_quiet(Millis{1}, Millis{3});
    }
    ASSERT_TRUE(session.wait_quiet());
    const std::size_t draws = full_draws(session.terminal_output()) - before;
    EXPECT_GE(draws, 1U);
    EXPECT_LE(draws, 2U) << "one draw for the storm (two if the machine held the sender up)";
    EXPECT_TRUE(session.screen_contains(first_prompt));
    type_keys(session, {"50\r"});
    EXPECT_TRUE(session.screen_contains("? 50")) << "the entry still takes keys";
}

}  // namespace
}  // namespace dipcalc::e2e
