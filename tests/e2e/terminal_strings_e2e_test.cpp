// Strings a terminal or a multiplexer sends on its own (colour reports,
// status replies, graphics acknowledgements) arrive between the keys of an
// entry: none of their bytes is typed.
#include <gtest/gtest.h>

#include "calculator_session.h"
#include "pty_session.h"

namespace dipcalc::e2e {
namespace {

TEST(TerminalStrings, AreNeverTyped) {
    Launch launch;
    launch.replies = Replies::emulator;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"5"});
    // Strings the terminal sends, not keys: the program shows nothing for them.
    for (const std::string& string : {std::string("\x1b]11;rgb:0000/0000/0000\x07"), std::string("\x1bP1$r0m\x1b\\"),
                                      std::string("\x1b_Gi=1;OK\x1b\\"), "\x1b]2;" + std::string(2000, 't') + "\x1b\\"})
        type_silent_key(session, string);
    type_keys(session, {"0\r"});
    EXPECT_TRUE(session.screen_contains("(LESS THAN 1/2 WAVE)    ? 50 ")) << "only the typed keys are in the entry";
    EXPECT_TRUE(session.screen_contains("B = "));
    EXPECT_FALSE(session.screen_contains("Redo from start"));
}

}  // namespace
}  // namespace dipcalc::e2e
