// Every key as the user typed it around the start: keys typed before the
// program takes the terminal, a terminal whose answers at the start are
// broken or oddly ended, and a terminal whose keys depend on its keypad mode.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"
#include "terminal_given_back.h"

namespace dipcalc::e2e {
namespace {

// What the terminal sends for the typical pass: each Return is CR.
const char* const typical_pass_typed = "50\r10\r0.0641\r7.15\r";

// Typed right after the command, while the shell's line mode (ICRNL) still
// turns each Return into LF: every entry is its own.
TEST(TypedBeforeTheStart, EachReturnEndsAnEntry) {
    Launch launch;
    launch.typed_before_start = typical_pass_typed;
    PtySession session(launch);
    ASSERT_TRUE(session.wait_for_text("CHOOSE 1 OR 2:?")) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    type_keys(session, {"4"});
    EXPECT_TRUE(screen_matches(load_fixture("typical_pass.screen"), session, ColorMode::ansi16));
    EXPECT_EQ(press_until_end(session, "\r"), ExitStatus::exited(0));
    EXPECT_EQ(terminal_left_behind(session), "");
}

struct BrokenAnswer {
    const char* name;
    const char* answer;            // to the device-attributes request
    const char* sent_after_start;  // by the terminal, once the first prompt shows
};

DIPCALC_E2E_PRINTS_NAME(BrokenAnswer)

const BrokenAnswer broken_answers[] = {
    {"Unterminated", "\x1b[?62;1;2;3", ""},
    {"RestAfterTwoSeconds", "\x1b[?62;1;2;3", "c"},
    {"CutAfterTheMarker", "\x1b[?", "62c"},
    {"RestTwoSecondsAfterItsEsc", "\x1b", "[?62;1;2;3"},
};

class BrokenAnswerTest : public ::testing::TestWithParam<BrokenAnswer> {};

// The broken answer is dropped, never typed: the entries typed after it are
// the entries.
TEST_P(BrokenAnswerTest, IsNeverTyped) {
    const BrokenAnswer& c = GetParam();
    Launch launch;
    launch.replies = Replies::emulator;
    launch.attributes_answer = c.answer;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    if (*c.sent_after_start) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // 2 s after the first part
        session.type(c.sent_after_start);
        ASSERT_TRUE(session.wait_quiet());
    }
    type_keys(session, then(typical_entries, {"4"}));
    EXPECT_TRUE(screen_matches(load_fixture("typical_pass.screen"), session, ColorMode::ansi16));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, BrokenAnswerTest, ::testing::ValuesIn(broken_answers),
                         [](const auto& info) { return std::string(info.param.name); });

// st sends the strings of its terminfo entry only in keypad-transmit mode:
// the program asks for it, and gives it back at the end.
TEST(KeypadTransmit, OnWhileRunningAndGivenBack) {
    Launch launch;
    launch.extra_environment = {"TERM=st-256color"};
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    EXPECT_TRUE(session.modes().application_keypad());
    EXPECT_TRUE(session.modes().private_modes().at(1)) << "cursor keys in application mode";
    // 1234, Left, Left, Delete: as st sends Delete outside that mode too.
    type_keys(session, {"1234", "\x1b[D", "\x1b[D", "\x1b[P"});
    EXPECT_TRUE(session.screen_contains("? 124 ")) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    session.type("\x03");
    press_until_end(session);
    EXPECT_EQ(terminal_left_behind(session), "");
}

// rxvt-unicode ends each palette answer with a bare Esc: the answer is whole
// all the same, and the brown it reports is used.
TEST(ColourAnswers, EndedByABareEscAreTaken) {
    Launch launch;
    launch.replies = Replies::emulator;
    launch.extra_environment = {"TERM=rxvt-unicode"};
    launch.attributes_answer =
        "\x1b]4;3;rgb:cdcd/0000/0000\x1b\x1b]4;130;rgb:afaf/5f5f/0000\x1b\x1b[?1;2c";
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, then(typical_entries, {"2\r", "64.1\r", "2\r", "20\r"}));
    EXPECT_NE(session.terminal_output().find("48;5;130"), std::string::npos) << "brown from the cube";
}

}  // namespace
}  // namespace dipcalc::e2e
