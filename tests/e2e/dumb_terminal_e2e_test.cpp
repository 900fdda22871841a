// A terminal that cannot address the cursor the ANSI way (TERM=dumb or
// empty, a VT52, an ADM-3A): the program writes plain text with CR LF line
// ends and never an escape sequence, shows each entry as it is typed, still
// reads its keys from the terminal in raw mode, waits for a key after an
// error, and gives the terminal back as it found it.
#include <gtest/gtest.h>

#include <string>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

const char* const backspace = "\x7f";  // what a terminal's Backspace key sends

// The typical pass, one key at a time, with a typing slip taken back.
const Keys typical_pass_by_key = {"5", "x", backspace, "0", "\r",
                                  "1", "0", "\r",
                                  "0", ".", "0", "6", "4", "1", "\r",
                                  "7", ".", "1", "5", "\r"};

const char* const result_line = "THE INDUCTANCE FOR EACH COIL IS ...  (L=)     7.21 uHy";

struct PlainTerminal {
    const char* name;
    const char* term_entry;
};

DIPCALC_E2E_PRINTS_NAME(PlainTerminal)

// A VT52 and an ADM-3A address the cursor, but not the ANSI way the drawing does.
const PlainTerminal plain_terminals[] = {
    {"Dumb", "TERM=dumb"}, {"EmptyTerm", "TERM="}, {"Vt52", "TERM=vt52"}, {"Adm3a", "TERM=adm3a"}};

Launch on(const PlainTerminal& t) {
    Launch launch;
    launch.extra_environment = {t.term_entry};
    launch.replies = Replies::kitty;  // it would answer, but is never asked
    return launch;
}

class PlainTerminalTest : public ::testing::TestWithParam<PlainTerminal> {};

TEST_P(PlainTerminalTest, TypicalPassTypedKeyByKey) {
    PtySession session(on(GetParam()));
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"5"});
    EXPECT_TRUE(session.screen_contains("(LESS THAN 1/2 WAVE)    ? 5")) << "a key shows before Enter";
    type_keys(session, Keys(typical_pass_by_key.begin() + 1, typical_pass_by_key.end()));
    EXPECT_TRUE(session.screen_contains("A = LENGTH IN FEET (LESS THAN 1/2 WAVE)    ? 50"));
    EXPECT_FALSE(session.screen_contains("? 5x"));
    EXPECT_TRUE(session.screen_contains("D = DIAMETER OF WIRE OR TUBING IN INCHES   ? 0.0641"));
    EXPECT_TRUE(session.screen_contains(result_line));
    type_keys(session, {"4", "\r"});
    EXPECT_TRUE(session.screen_contains("PROGRAM COMPLETED"));
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_EQ(session.terminal_output().find('\x1b'), std::string::npos) << "no escape sequence at all";
    EXPECT_EQ(session.terminal_output().find("\n\n"), std::string::npos) << "every line end is CR LF";
    EXPECT_TRUE(terminal_given_back(session));
}

TEST_P(PlainTerminalTest, ErrorReportAndKeyWait) {
    PtySession session(on(GetParam()));
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, then(typical_entries, {"40000\r"}));
    ASSERT_TRUE(session.wait_for_text(key_wait_text));
    EXPECT_TRUE(session.screen_contains("Overflow in line No line number in module DIPCALC  at address "));
    ASSERT_FALSE(session.ended()) << "the program must wait for a key";
    EXPECT_EQ(press_until_end(session), ExitStatus::exited(1));
    EXPECT_EQ(session.terminal_output().find('\x1b'), std::string::npos);
    EXPECT_TRUE(terminal_given_back(session));
}

// Entries from a pipe, so the terminal is not made raw, and the terminal's
// own output processing off (stty -opost): no CR is added to a bare LF, so
// the program writes CR LF itself or the text staircases.
TEST_P(PlainTerminalTest, LinesEndInCrLfWithoutTheTerminalsOutputProcessing) {
    Launch launch = on(GetParam());
    launch.program = "/bin/sh";
    launch.args = {"-c", "stty -opost </dev/tty && exec \"$0\"", DIPCALC_BINARY};
    launch.input = Stream::pipe;
    launch.input_script = "50\n10\n0.0641\n7.15\n4\n";
    PtySession session(launch);
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    const std::string& output = session.terminal_output();
    ASSERT_NE(output.find("PROGRAM COMPLETED"), std::string::npos) << output;
    for (std::size_t at = output.find('\n'); at != std::string::npos; at = output.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && output[at - 1] == '\r') << "a bare LF at byte " << at;
    EXPECT_TRUE(session.screen_contains(result_line));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, PlainTerminalTest, ::testing::ValuesIn(plain_terminals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
