// The endings of the program on a terminal: the report line, "*Break*", the
// key wait (only when both standard streams are the terminal), the exit
// status, and the terminal given back exactly as it was found.
#include <gtest/gtest.h>

#include <csignal>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

const Keys typical_pass = then(typical_entries, {"4\r"});

// ---- The normal end, on every kind of terminal ----

// The terminals a session can meet: its size, its colours, what it answers.
struct Window {
    const char* name;
    int rows;
    int cols;
    bool truecolor;
    Replies replies;
};

DIPCALC_E2E_PRINTS_NAME(Window)

const Window windows[] = {
    {"At80x25", 25, 80, false, Replies::none},
    {"At80x24", 24, 80, false, Replies::none},
    {"Truecolor", 25, 80, true, Replies::none},
    {"TooSmallWindow", 20, 60, false, Replies::none},
    {"AttributesOnlyTerminal", 25, 80, false, Replies::emulator},
    {"KittyTerminal", 25, 80, false, Replies::kitty},
};

Launch launch_in(const Window& w) {
    Launch launch;
    launch.rows = w.rows;
    launch.cols = w.cols;
    launch.truecolor = w.truecolor;
    launch.replies = w.replies;
    return launch;
}

class NormalEndTest : public ::testing::TestWithParam<Window> {};

TEST_P(NormalEndTest, GivesTheTerminalBack) {
    PtySession session(launch_in(GetParam()));
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, typical_pass);
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(terminal_given_back(session));
    // Kitty keyboard flags are pushed only where the terminal said it has them, and once.
    EXPECT_EQ(session.modes().kitty_pushes(), GetParam().replies == Replies::kitty ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, NormalEndTest, ::testing::ValuesIn(windows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The other endings ----

const char* const kitty_ctrl_c = "\x1b[99;5u";
const char* const kitty_ctrl_break = "\x1b[57362;5u";  // Ctrl with the Pause/Break key

struct Ending {
    const char* name;
    Keys keys;       // typed once the program is ready (nothing when its input is piped)
    int signal;      // sent from outside after the keys; 0 for none
    bool key_wait;   // "Hit any key to return to system" and a wait for a key
    ExitStatus status;
    const char* fixture;             // the whole screen at the end, or ""
    std::vector<std::string> shown;  // texts on the screen at the end
    std::vector<std::string> piped;  // texts in the piped standard output
    int rows = 25;
    Replies replies = Replies::none;
    Stream input = Stream::terminal;
    const char* input_script = "";
    Stream output = Stream::terminal;
};

DIPCALC_E2E_PRINTS_NAME(Ending)

const char* const overflow_report = "Overflow in line No line number in module DIPCALC  at address ";

const Ending endings[] = {
    {"MenuAnswerOverflows", then(typical_entries, {"40000\r"}), 0, true, ExitStatus::exited(1),
     "menu_overflow.screen", {}, {}},
    {"MenuAnswerOverflowsIn24Rows", then(typical_entries, {"40000\r"}), 0, true, ExitStatus::exited(1),
     "menu_overflow_24.screen", {}, {}, 24},
    {"MenuAnswerOutOfRange", then(typical_entries, {"256\r"}), 0, true, ExitStatus::exited(1), "",
     {"Illegal function call in line No line number in module DIPCALC  at address "}, {}},
    {"CtrlCDuringEntry", {"12\x03"}, 0, true, ExitStatus::signalled(SIGINT), "break_in_entry.screen", {}, {}},
    {"SigintDuringEntry", {"12"}, SIGINT, true, ExitStatus::signalled(SIGINT), "break_in_entry.screen", {}, {}},
    {"KittyCtrlCDuringEntry", {"12", kitty_ctrl_c}, 0, true, ExitStatus::signalled(SIGINT), "break_in_entry.screen", {},
     {}, 25, Replies::kitty},
    {"KittyCtrlBreakDuringEntry", {"12", kitty_ctrl_break}, 0, true, ExitStatus::signalled(SIGINT),
     "break_in_entry.screen", {}, {}, 25, Replies::kitty},
    {"Sigterm", {"12"}, SIGTERM, false, ExitStatus::signalled(SIGTERM), "", {"? 12"}, {}},
    {"Sighup", {"12"}, SIGHUP, false, ExitStatus::signalled(SIGHUP), "", {"? 12"}, {}},
    {"OutputRedirectedSkipsTheKeyWait", then(typical_entries, {"40000\r"}), 0, false, ExitStatus::exited(1), "", {},
     {overflow_report}, 25, Replies::none, Stream::terminal, "", Stream::pipe},
    {"InputRedirectedSkipsTheKeyWait", {}, 0, false, ExitStatus::exited(1), "", {"? 40000", overflow_report}, {}, 25,
     Replies::none, Stream::pipe, "50\n10\n0.0641\n7.15\n40000\n"},
    {"EndOfPipedInput", {}, 0, false, ExitStatus::exited(1), "",
     {"? 50", "Input past end of file in line No line number in module DIPCALC  at address "}, {}, 25,
     Replies::none, Stream::pipe, "50\n"},
    {"BreakWithOutputRedirected", {"12\x03"}, 0, false, ExitStatus::signalled(SIGINT), "", {}, {"*Break*"}, 25,
     Replies::none, Stream::terminal, "", Stream::pipe},
};

class EndingTest : public ::testing::TestWithParam<Ending> {};

TEST_P(EndingTest, EndsAsDesigned) {
    const Ending& c = GetParam();
    Launch launch;
    launch.rows = c.rows;
    launch.replies = c.replies;
    launch.input = c.input;
    launch.input_script = c.input_script;
    launch.output = c.output;
    PtySession session(launch);
    if (c.input == Stream::terminal && c.output == Stream::terminal) {
        ASSERT_TRUE(wait_until_ready(session));
    } else {
        session.settle();
    }
    type_keys(session, c.keys);
    if (c.signal != 0) {
        session.send_signal(c.signal);
        session.settle();
    }
    auto expect_fixture = [&] {
        if (*c.fixture != '\0') {
            EXPECT_TRUE(screen_matches(load_fixture(c.fixture), session, ColorMode::ansi16));
        }
    };
    if (c.key_wait) {
        ASSERT_TRUE(session.wait_for_text(key_wait_text)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
        ASSERT_FALSE(session.ended()) << "the program must wait for a key";
        expect_fixture();
        EXPECT_EQ(press_until_end(session), c.status);
        EXPECT_EQ(session.screen().cursor().col, 1) << "a line end after the key";
    } else {
        EXPECT_EQ(session.wait_exit(), c.status);
        EXPECT_FALSE(session.screen_contains(key_wait_text));
        EXPECT_EQ(session.piped_output().find(key_wait_text), std::string::npos);
        expect_fixture();
    }
    for (const std::string& text : c.shown) {
        EXPECT_TRUE(session.screen_contains(text)) << text << "\n" << screen_as_fixture(session.screen(), ColorMode::ansi16);
    }
    for (const std::string& text : c.piped) {
        EXPECT_NE(session.piped_output().find(text), std::string::npos) << text << "\n" << session.piped_output();
    }
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, EndingTest, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal that goes away while the program waits for a key ends it at
// once, as SIGHUP does; it never spins on a dead terminal.
TEST(Endings, LostTerminalEndsAsHangUp) {
    PtySession session(Launch{});
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"12"});
    session.hang_up();
    EXPECT_EQ(session.wait_exit(), ExitStatus::signalled(SIGHUP));
}

TEST(Endings, LostTerminalEndsTheKeyWait) {
    PtySession session(Launch{});
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, then(typical_entries, {"40000\r"}));
    ASSERT_TRUE(session.wait_for_text(key_wait_text));
    session.wait_quiet(Millis{600});  // past the brief pause: waiting for the key now
    session.hang_up();
    ExitStatus status = session.wait_exit();
    EXPECT_TRUE(status == ExitStatus::exited(1) || status == ExitStatus::signalled(SIGHUP)) << status;
}

// A shell loop stops at the first Ctrl+C, as it does with any program that
// a break ends: the shell sees its child killed by SIGINT, not a child that
// handled the interrupt and exited.
TEST(Endings, AShellLoopStopsAtTheFirstCtrlC) {
    Launch launch;
    launch.program = "/bin/bash";
    launch.args = {"-c", "for i in 1 2 3; do \"$0\" </dev/zero >/dev/null; done; echo END", DIPCALC_BINARY};
    PtySession session(launch);
    session.wait_quiet(Millis{300});
    session.type("\x03");  // the terminal's interrupt character: SIGINT to the foreground job
    EXPECT_EQ(session.wait_exit(Millis{2000}), ExitStatus::signalled(SIGINT));
    EXPECT_FALSE(session.screen_contains("END"));
}

// In raw mode a typed break reaches the program alone: once the terminal is
// given back, it reaches the foreground group as the terminal would have sent
// it, so the shell running the loop stops too.
struct ShellLoop {
    const char* name;
    std::vector<std::string> command;  // the shell and its arguments; the program is $0 or $1
};

DIPCALC_E2E_PRINTS_NAME(ShellLoop)

std::string loop_running(const char* program) {
    return std::string("for i in 1 2 3; do \"") + program + "\"; done";
}

const ShellLoop shell_loops[] = {
    {"Sh", {"/bin/sh", "-c", loop_running("$0"), DIPCALC_BINARY}},
    {"Bash", {"/bin/bash", "-c", loop_running("$0"), DIPCALC_BINARY}},
    // A script, `sh l.sh`, given the program as its first argument.
    {"ShScript", {"/bin/sh", "-c", "f=$(mktemp); echo '" + loop_running("$1") + "' > \"$f\"; sh \"$f\" \"$0\"",
                  DIPCALC_BINARY}},
};

class ShellLoopTest : public ::testing::TestWithParam<ShellLoop> {};

TEST_P(ShellLoopTest, StopsAtABreakTypedInRawMode) {
    Launch launch;
    launch.program = GetParam().command.front();
    launch.args.assign(GetParam().command.begin() + 1, GetParam().command.end());
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"12\x03"});
    ASSERT_TRUE(session.wait_for_text(key_wait_text));
    session.wait_quiet(Millis{600});  // past the brief pause: waiting for the key now
    session.type("x");
    // The shell, not only the program, ends by the break: no second run.
    EXPECT_EQ(session.wait_exit(Millis{2000}), ExitStatus::signalled(SIGINT));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, ShellLoopTest, ::testing::ValuesIn(shell_loops),
                         [](const auto& info) { return std::string(info.param.name); });

// The failing step's address is two groups of four upper-case hex digits.
TEST(Endings, ReportNamesTheAddressInHex) {
    PtySession session(Launch{});
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, then(typical_entries, {"40000\r"}));
    ASSERT_TRUE(session.wait_for_text(key_wait_text));
    EXPECT_TRUE(shows_report(session.screen(), "Overflow")) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    press_until_end(session);
}

// Keys typed before "Hit any key to return to system" is written do not end
// the wait, and neither does a bare modifier press.
struct KeyWait {
    const char* name;
    const char* typed_ahead;  // in the same write as the menu answer
    const char* after_text;   // typed once the key wait shows
    Replies replies;
};

DIPCALC_E2E_PRINTS_NAME(KeyWait)

const KeyWait key_waits[] = {
    {"TypedAheadKeysAreDiscarded", "xyz", "", Replies::none},
    {"ShiftAloneIsNotAKey", "", "\x1b[57441;2u", Replies::kitty},
};

class KeyWaitTest : public ::testing::TestWithParam<KeyWait> {};

TEST_P(KeyWaitTest, StillWaits) {
    const KeyWait& c = GetParam();
    Launch launch;
    launch.replies = c.replies;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, then(typical_entries, {std::string("40000\r") + c.typed_ahead}));
    ASSERT_TRUE(session.wait_for_text(key_wait_text));
    session.wait_quiet(Millis{600});  // past the brief pause before the wait
    session.type(c.after_text);
    session.wait_quiet(Millis{300});
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(press_until_end(session), ExitStatus::exited(1));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, KeyWaitTest, ::testing::ValuesIn(key_waits),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The Pause key ----

const char* const kitty_pause = "\x1b[57362u";
const char* const kitty_shift_alone = "\x1b[57441;2u";

// Pause stops the program at its next wait; the key that ends the pause is
// not typed into the entry, and Shift alone does not end it.
struct Pause {
    const char* name;
    Keys silent_keys;  // typed at the A entry, none of them shown
};

DIPCALC_E2E_PRINTS_NAME(Pause)

const Pause pauses[] = {
    {"AnyKeyResumesAndIsNotTyped", {kitty_pause, "7"}},
    {"ShiftDoesNotResume", {kitty_pause, kitty_shift_alone, "7"}},
    {"CtrlBreakOnlyResumes", {kitty_pause, kitty_ctrl_break}},
};

class PauseTest : public ::testing::TestWithParam<Pause> {};

TEST_P(PauseTest, ResumingKeyIsConsumed) {
    Launch launch;
    launch.replies = Replies::kitty;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    for (const std::string& key : GetParam().silent_keys) type_silent_key(session, key);
    type_keys(session, {"50\r"});
    EXPECT_TRUE(session.wait_for_text("B = LENGTH IN FEET"));
    EXPECT_EQ(session.screen().row_text(10).substr(64, 6), "? 50  ") << session.screen().row_text(10);
    EXPECT_FALSE(session.screen_contains("*Break*"));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, PauseTest, ::testing::ValuesIn(pauses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
