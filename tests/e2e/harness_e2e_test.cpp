// The harness itself, proven on programs whose output is known: what a
// known byte stream leaves on the emulator's screen, how a fixture
// comparison fails, how exits, streams, sizes, replies and leftover modes
// are seen. If these pass, a failing dipcalc case is dipcalc's fault.
#include <gtest/gtest.h>

#include <csignal>

#include "piped_run.h"
#include "pty_session.h"
#include "screen_fixture.h"
#include "screen_assertions.h"
#include "terminal_given_back.h"

namespace dipcalc::e2e {
namespace {

// Runs `script` through sh, on a screen of 25 rows by 80 columns unless the caller says otherwise.
// The other fields of Launch keep their defaults, so a test that needs pipes, replies or extra
// environment sets them on the returned value before it builds the PtySession.
Launch shell(const std::string& script, int rows = 25, int cols = 80) {
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", script};
    launch.rows = rows;
    launch.cols = cols;
    return launch;
}

// ---- What known bytes leave on a small screen, compared with a fixture ----

struct KnownScreen {
    const char* name;
    // The backslashes are doubled so that printf, not the C++ compiler, decodes them: \\033
    // reaches it as four characters and leaves as the single ESC byte.
    const char* bytes;  // written by printf '%b'
    ColorMode mode;
    const char* fixture;
    // Chooses the branch of the test; report_mentions is read only when this is false.
    bool matches;
    const char* report_mentions;  // for a mismatch: a phrase of the report
};

// Traced for the first row: 97;41 puts A and B in bright white on red, so their background letters
// are rr; 44, 45 and 43 change only the background, giving b, m and y; the 0 before F resets both
// colours, so column 6 and the untouched cells read as dots. In the narrow fixture, 6G moves the
// cursor to column 6, so the coloured c falls just outside the five columns compared.
const KnownScreen known_screens[] = {
    {"AnsiIndicesReadAsPaletteLetters", "\\033[97;41mAB\\033[44mC\\033[45mD\\033[43mE\\033[0mF", ColorMode::ansi16,
     "text\n|ABCDEF    |\nbackground\n|rrbmy.....|\nforeground\n|WWWWW.....|\n", true, ""},
    {"TruecolorReadAsPaletteLetters",
     "\\033[38;2;255;255;255;48;2;170;0;0mA\\033[48;2;0;0;170mB\\033[48;2;170;85;0mC\\033[48;2;170;0;170mD"
     "\\033[48;2;0;0;0mE",
     ColorMode::truecolor, "text\n|ABCDE     |\nbackground\n|rbymk.....|\n", true, ""},
    {"BoxDrawingGlyphs", "\\342\\224\\200\\342\\224\\202", ColorMode::ansi16,
     "text\n|─│        |\nbackground\n|..........|\nforeground\n|..........|\n", true, ""},
    {"CursorPosition", "ab\\r\\nc", ColorMode::ansi16,
     "cursor 2,2\ntext\n|ab        |\n|c         |\nbackground\n|**********|\n|**********|\nforeground\n"
     "|**********|\n|**********|\n",
     true, ""},
    {"IndexedColourIsWrongInTruecolorMode", "\\033[97;41mA", ColorMode::truecolor,
     "text\n|A         |\nbackground\n|r.........|\n", false, "row 1 background differs from column 1 (index 1)"},
    {"RgbColourIsWrongInAnsiMode", "\\033[38;2;255;255;255;48;2;170;0;0mA", ColorMode::ansi16,
     "text\n|A         |\nbackground\n|r.........|\n", false, "row 1 background differs from column 1 (rgb AA0000)"},
    {"WrongGlyphNamesItsColumn", "abcd", ColorMode::ansi16, "text\n|abXd      |\nbackground\n|..........|\n", false,
     "row 1 text differs from column 3"},
    {"TextMustBeBrightWhite", "\\033[37;41mA", ColorMode::ansi16, "text\n|A         |\nbackground\n|r.........|\n",
     false, "row 1 foreground differs from column 1 (index 7)"},
    {"BoldGreyIsNotBrightWhite", "\\033[1;37;41mA", ColorMode::ansi16,
     "text\n|A         |\nbackground\n|r.........|\n", false, "index 7, bold"},
    {"NarrowFixtureChecksTheLeftColumns", "ab\\033[6G\\033[97;44mc", ColorMode::ansi16,
     "text\n|ab   |\nbackground\n|.....|\nforeground\n|.....|\n", true, ""},
    {"FixtureWiderThanTheScreen", "ab", ColorMode::ansi16, "text\n|ab         |\nbackground\n|...........|\n",
     false, "11 columns wide, the screen 10"},
    {"AnyGlyphMatchesAnything", "a1\\342\\224\\200", ColorMode::ansi16,
     "text\n|a░░       |\nbackground\n|..........|\nforeground\n|..........|\n", true, ""},
    {"CursorElsewhere", "ab", ColorMode::ansi16,
     "cursor 1,1\ntext\n|ab        |\nbackground\n|..........|\nforeground\n|..........|\n", false,
     "cursor at 1,3, expected at 1,1"},
};

DIPCALC_E2E_PRINTS_NAME(KnownScreen)

class KnownScreenTest : public ::testing::TestWithParam<KnownScreen> {};

TEST_P(KnownScreenTest, ComparesWithFixture) {
    const KnownScreen& c = GetParam();
    Launch launch;
    // printf is started directly, with no shell between, so the bytes need no quoting. Passing
    // them as the argument of %b keeps a percent sign in them from being read as a format.
    launch.program = "/usr/bin/printf";
    launch.args = {"%b", c.bytes};
    launch.rows = 3;
    // The fixture rows are drawn for these 10 columns, and the too-wide case counts on its 11
    // being one more.
    launch.cols = 10;
    PtySession session(launch);
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    if (c.matches) {
        EXPECT_TRUE(screen_matches(parse_fixture(c.fixture), session, c.mode));
    } else {
        // The report is taken as a string so that its wording can be searched. A mismatch row
        // needs a phrase that is not empty, since find would succeed on any report with an empty
        // one.
        std::string report = compare_screen(parse_fixture(c.fixture), session.screen(), c.mode);
        EXPECT_NE(report.find(c.report_mentions), std::string::npos) << report;
    }
}

// The name becomes part of the test's name, so within a table it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Harness, KnownScreenTest, ::testing::ValuesIn(known_screens),
                         [](const auto& info) { return std::string(info.param.name); });

// Each text breaks one rule of the format: a row outside a block, a background narrower than its
// text, fewer background rows than text rows, a missing closing bar, a cursor without numbers, an
// unknown keyword.
TEST(ScreenFixture, MalformedFilesAreRefused) {
    const char* bad[] = {
        "|row before a block|\n",
        "text\n|abc|\nbackground\n|kk|\n",
        "text\n|abc|\n|def|\nbackground\n|kkk|\n",
        "text\n|abc\nbackground\n|kkk|\n",
        "cursor x\n",
        "colours\n",
    };
    for (const char* content : bad) {
        EXPECT_THROW(parse_fixture(content), std::runtime_error) << content;
    }
}

// ---- How the program ended ----

struct Ending {
    const char* name;
    const char* script;
    Millis limit;
    ExitStatus expected;
};

// $$ is the shell's own process id, so the shell itself dies of SIGTERM and must be seen as
// signalled, not as an exit code. The sleep of 30 seconds far outlasts its 300 ms limit, and a
// default ExitStatus is what wait_exit then returns.
const Ending endings[] = {
    {"ExitCode", "exit 3", wait_limit, ExitStatus::exited(3)},
    {"KilledBySignal", "kill -TERM $$", wait_limit, ExitStatus::signalled(SIGTERM)},
    {"HangingProgramIsKilled", "sleep 30", Millis{300}, ExitStatus{}},
};

DIPCALC_E2E_PRINTS_NAME(Ending)

class ProcessEndingTest : public ::testing::TestWithParam<Ending> {};

TEST_P(ProcessEndingTest, StatusIsCollected) {
    const Ending& c = GetParam();
    PtySession session(shell(c.script));
    EXPECT_EQ(session.wait_exit(c.limit), c.expected);
    // Holds for the hanging program too: once the limit has run out, the session must count as
    // ended.
    EXPECT_TRUE(session.ended());
}

INSTANTIATE_TEST_SUITE_P(Harness, ProcessEndingTest, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Standard streams, environment, size, keys ----

struct Streams {
    const char* name;
    Stream input;
    Stream output;
    const char* script;
    const char* input_script;
    const char* on_screen;
    // Compared whole, final newline included, while on_screen need only appear somewhere on the
    // screen.
    const char* piped;
};

// The scripts test their own streams: with input on a terminal, read would be skipped and "[]"
// shown. In OutputPiped the second echo goes to stderr, which stays on the terminal while stdout
// is piped. ${COLORTERM-none} gives none only if the variable is unset, not if it is empty. stty
// size prints rows before columns.
const Streams streams[] = {
    {"BothTerminal", Stream::terminal, Stream::terminal, "[ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo all-terminal", "",
     "all-terminal", ""},
    {"InputPiped", Stream::pipe, Stream::terminal, "[ -t 0 ] || read x; echo \"[$x]\"", "from-pipe\n",
     "[from-pipe]", ""},
    {"OutputPiped", Stream::terminal, Stream::pipe, "[ -t 1 ] || echo to-pipe; echo on-screen >&2", "",
     "on-screen", "to-pipe\n"},
    {"Environment", Stream::terminal, Stream::terminal, "echo \"$TERM $LANG ${COLORTERM-none}\"", "",
     "xterm-256color C.UTF-8 none", ""},
    {"SizeAt80x24", Stream::terminal, Stream::terminal, "stty size", "", "24 80", ""},
};

DIPCALC_E2E_PRINTS_NAME(Streams)

class StreamsTest : public ::testing::TestWithParam<Streams> {};

TEST_P(StreamsTest, ProgramSeesThem) {
    const Streams& c = GetParam();
    // 24 rows, not the default 25 of shell(), because SizeAt80x24 expects "24 80".
    Launch launch = shell(c.script, 24, 80);
    launch.input = c.input;
    launch.input_script = c.input_script;
    launch.output = c.output;
    PtySession session(launch);
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(session.screen_contains(c.on_screen)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_EQ(session.piped_output(), c.piped);
}

INSTANTIATE_TEST_SUITE_P(Harness, StreamsTest, ::testing::ValuesIn(streams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PtySession, TruecolorIsAnnounced) {
    Launch launch = shell("echo \"${COLORTERM-none}\"");
    launch.truecolor = true;
    PtySession session(launch);
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(session.screen_contains("truecolor"));
}

// The brackets pin the whole value, so an entry merely added to the usual PATH would not match.
// echo is built into the shell and runs whatever PATH says.
TEST(PtySession, ExtraEnvironmentReplacesTheUsualEntry) {
    Launch launch = shell("echo \"[$PATH]\"");
    launch.extra_environment = {"PATH=/opt/stub:/bin"};
    PtySession session(launch);
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(session.screen_contains("[/opt/stub:/bin]"));
}

TEST(PtySession, TypedKeysReachTheProgram) {
    PtySession session(shell("read line; echo \"got:$line\""));
    // Enter sends a carriage return, which the terminal turns into the newline that read waits
    // for. The terminal's echo alone would show hello, so the "got:" prefix is what proves the
    // program received it.
    session.type("hello\r");
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(session.screen_contains("got:hello"));
}

TEST(PtySession, ResizeReachesTheProgram) {
    PtySession session(shell("trap 'stty size; exit 0' WINCH; echo ready; while :; do sleep 0.05; done"));
    // The script prints ready only after setting its trap. A resize sent earlier would be ignored,
    // as WINCH is by default, and the loop would go on. The shell runs the trap between commands,
    // hence the short sleeps.
    ASSERT_TRUE(session.wait_for_text("ready"));
    session.resize(30, 100);
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    // Two sizes have to change: the emulator's own, checked here, and the one the program reads
    // through stty, checked next.
    EXPECT_EQ(session.screen().rows(), 30);
    EXPECT_TRUE(session.screen_contains("30 100"));
}

TEST(PtySession, WaitForTextGivesUpWhenTextNeverComes) {
    PtySession session(shell("echo something; sleep 30"));
    // The limit is far below the 30 second sleep, so the wait ends by running out of time, not
    // because the program exited. What arrived meanwhile must still be on the screen.
    EXPECT_FALSE(session.wait_for_text("never shown", Millis{400}));
    EXPECT_TRUE(session.screen_contains("something"));
}

// ---- Terminal replies ----

// Puts the terminal in raw mode, asks for kitty flags and device
// attributes, and shows whatever came back, as od prints it.
const char* const ask_terminal =
    "saved=$(stty -g); stty raw -echo min 0 time 5; printf '\\033[?u\\033[c';"
    " r=$(dd bs=1 count=64 2>/dev/null | od -An -c | tr -s ' \\n' '  '); stty \"$saved\"; echo \"[$r]\"";

struct ReplyCase {
    const char* name;
    Replies replies;
    const char* shown;
};

// od shows ESC as 033 and the other bytes as characters, and tr squeezes the blanks and newlines
// between them, so the seven bytes of the attributes reply read "033 [ ? 1 ; 2 c". With no reply,
// the read gives up after half a second (time 5) and the brackets stay empty. Replies come in the
// order of the queries, kitty flags first.
const ReplyCase reply_cases[] = {
    {"Unanswered", Replies::none, "[]"},
    {"AttributesOnly", Replies::emulator, "[ 033 [ ? 1 ; 2 c ]"},
    {"KittyFlagsThenAttributes", Replies::kitty, "[ 033 [ ? 0 u 033 [ ? 1 ; 2 c ]"},
};

DIPCALC_E2E_PRINTS_NAME(ReplyCase)

class ReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTest, QueriesAreAnsweredAsAsked) {
    const ReplyCase& c = GetParam();
    Launch launch = shell(ask_terminal);
    launch.replies = c.replies;
    PtySession session(launch);
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(session.screen_contains(c.shown)) << session.screen().row_text(1);
    // The query is counted even when the case leaves it unanswered.
    EXPECT_EQ(session.modes().kitty_queries(), 1);
}

INSTANTIATE_TEST_SUITE_P(Harness, ReplyTest, ::testing::ValuesIn(reply_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The terminal given back ----

struct LeftBehind {
    const char* name;
    const char* script;
    const char* report_mentions;  // empty: nothing left behind
};

// Several changes appear twice, once left and once undone, so that using a mode and giving it back
// is shown to raise no report. Settings made by stty belong to the terminal, not to the process,
// so they outlast the script and can be examined after it ends.
const LeftBehind left_behind[] = {
    {"NothingChanged", "echo plain", ""},
    {"SettingsRestored", "saved=$(stty -g); stty raw -echo; stty \"$saved\"", ""},
    {"RawModeLeft", "stty raw -echo", "ECHO now off"},
    {"CanonicalModeLeftOff", "stty -icanon", "ICANON now off"},
    {"CursorLeftHidden", "printf '\\033[?25l'", "private mode 25 left off"},
    {"CursorShownAgain", "printf '\\033[?25l\\033[?25h'", ""},
    {"BracketedPasteLeftOn", "printf '\\033[?2004h'", "private mode 2004 left on"},
    {"AlternateScreenLeftOn", "printf '\\033[?1049h'", "alternate screen left on"},
    {"KeypadLeftInApplicationMode", "printf '\\033[?1h\\033='", "keypad left in application mode"},
    {"KeypadGivenBack", "printf '\\033[?1h\\033=\\033[?1l\\033>'", ""},
    {"KittyFlagsNotPopped", "printf '\\033[>1u'", "pushed 1 times, popped 0 times"},
    {"KittyFlagsPopped", "printf '\\033[>1u\\033[<u'", ""},
    {"ColoursNotReset", "printf '\\033[97;44mX'", "colours or attributes not reset"},
    {"ColoursReset", "printf '\\033[97;44mX\\033[0m'", ""},
};

DIPCALC_E2E_PRINTS_NAME(LeftBehind)

class LeftBehindTest : public ::testing::TestWithParam<LeftBehind> {};

TEST_P(LeftBehindTest, IsReported) {
    const LeftBehind& c = GetParam();
    PtySession session(shell(c.script));
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    // An empty phrase needs its own branch, because searching for it would succeed in any report.
    if (*c.report_mentions == '\0') {
        EXPECT_TRUE(terminal_given_back(session));
    } else {
        std::string report = terminal_left_behind(session);
        EXPECT_NE(report.find(c.report_mentions), std::string::npos) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Harness, LeftBehindTest, ::testing::ValuesIn(left_behind),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No terminal at all ----

TEST(PipedRun, CollectsOutputErrorsAndStatus) {
    // cat runs only if neither input nor output is a terminal, so the copied lines prove both are
    // not. The complaint on stderr must arrive apart from the output, and the status 4 unchanged.
    PipedRun run = run_piped("/bin/sh", {"-c", "[ -t 0 ] || [ -t 1 ] || cat; echo oops >&2; exit 4"}, "line 1\nline 2\n");
    EXPECT_EQ(run.output, "line 1\nline 2\n");
    EXPECT_EQ(run.errors, "oops\n");
    EXPECT_EQ(run.status, ExitStatus::exited(4));
    // The final newline ends the second line and does not start an empty third one.
    EXPECT_EQ(lines_of(run.output), (std::vector<std::string>{"line 1", "line 2"}));
}

TEST(PipedRun, ProgramNotReadingItsInputIsFine) {
    // 1 << 20 is 1048576 bytes, more than a pipe holds by default, and /bin/true reads none of
    // them. The write cannot complete, yet it must neither block the run nor end the test, and the
    // status must still be collected.
    PipedRun run = run_piped("/bin/true", {}, std::string(1 << 20, 'x'));
    EXPECT_EQ(run.status, ExitStatus::exited(0));
}

}  // namespace
}  // namespace dipcalc::e2e
