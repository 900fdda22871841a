/*
 * Scripted keystrokes run through input_number and input_text, and the checks read back the
 * returned value, the 80-column screen or the way the run ended. Every test or table case builds a
 * fresh Rig, so row numbers count from a cleared screen. Keys are queued before the call, because
 * the input functions consume them while they run. Tests of refusals queue a good line after the
 * bad one so that the call can return, except where running out of input is the point.
 */
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cctype>
#include <string>
#include <vector>

#include "support/expected_ending.h"
#include "support/screen_recorder.h"
#include "support/scripted_device.h"

namespace dipcalc {
namespace {

using testing::row_trimmed;
using testing::ScriptedDevice;

// The console is built from the three members above it, so they must stay declared first: members
// are initialised in declaration order.
struct Rig {
    TextScreen screen;
    ScriptedDevice device;
    ErrorSite step_site;
    Console console{screen, device, step_site};
    Rig() {
        screen.set_color(15, 0);
        screen.clear_screen();
    }
    std::vector<std::string> rows(int first, int last) const {
        std::vector<std::string> r;
        for (int row = first; row <= last; ++row) r.push_back(row_trimmed(screen, row));
        return r;
    }
};

struct NumberCase {
    const char* typed;
    float stored;
};

// An empty line and a lone # both give 0, blanks inside a number are skipped, and &HFFFF wraps to
// -1 as a signed 16-bit value. Underflow is no error: 1E-40 survives as a subnormal, while 1E-46
// is below half the smallest single (about 1.4E-45) and becomes 0.
const NumberCase accepted_numbers[] = {
    {"50", 50.0f},
    {"", 0.0f},
    {"#", 0.0f},
    {"  12  ", 12.0f},
    {"1 2 3", 123.0f},
    {"-.5", -0.5f},
    {"2E", 2.0f},
    {"1D3", 1000.0f},
    {"&H10", 16.0f},
    {"&O17", 15.0f},
    {"&17", 15.0f},
    {"&HFFFF", -1.0f},
    {"3%", 3.0f},
    {"0.0641", 0.0640999973f},
    {"7.15", 7.1500001f},
    {"3.4028235E+38", FLT_MAX},
    {"1E-40", 1e-40f},
    {"1E-46", 0.0f},
};

TEST(InputNumber, AcceptedLinesAreStoredAsSingles) {
    for (const auto& c : accepted_numbers) {
        SCOPED_TRACE(c.typed);
        Rig rig;
        rig.device.type(std::string(c.typed) + "\r");
        EXPECT_EQ(input_number(rig.console, "A"), c.stored);
        // The row is read back without trailing blanks, so the expected text must lose them too:
        // an empty entry leaves "A?". The question mark stops the loop at the latest.
        std::string shown = std::string("A? ") + c.typed;
        while (shown.back() == ' ') shown.pop_back();
        EXPECT_EQ(row_trimmed(rig.screen, 1), shown);
        EXPECT_EQ(rig.screen.cursor_row(), 2);
        EXPECT_EQ(rig.screen.cursor_column(), 1);
    }
}

// A refused line stays; below it an empty row, the message if any, "Redo
// from start" and the prompt again.
struct RefusedCase {
    const char* typed;
    const char* message;  // empty for a bad entry without an error
};

// 3.5E38 fits a double but not a single, whose limit is about 3.4028E38; 1E309 exceeds even a
// double. 3% is accepted, but 3.5% has a fraction and 70000% is above 32767.
const RefusedCase refused_numbers[] = {
    {"12,5", ""},   {"12 A", ""},   {"1.2.3", ""},           {"ABC", ""},
    {"3 %", ""},    {"\"1\"", ""},  {"1E39", "Overflow"},    {"3.5E38", "Overflow"},
    {"1E309", "Overflow"},          {"3.5%", "Type mismatch"}, {"70000%", "Type mismatch"},
    {"1.5&", "Type mismatch"},
};

TEST(InputNumber, RefusedLinesAreAskedAgain) {
    for (const auto& c : refused_numbers) {
        SCOPED_TRACE(c.typed);
        Rig rig;
        rig.device.type(std::string(c.typed) + "\r").type("5\r");
        EXPECT_EQ(input_number(rig.console, "F IN MHZ"), 5.0f);
        std::vector<std::string> expected = {std::string("F IN MHZ? ") + c.typed, ""};
        if (*c.message) expected.push_back(c.message);
        expected.push_back("Redo from start");
        expected.push_back("F IN MHZ? 5");
        // The cursor rests on this empty row after the accepted 5, so the list's size is also the
        // cursor row: 5 without a message, 6 with one.
        expected.push_back("");
        EXPECT_EQ(rig.rows(1, static_cast<int>(expected.size())), expected);
        EXPECT_EQ(rig.screen.cursor_row(), static_cast<int>(expected.size()));
    }
}

TEST(InputNumber, PromptIsNotMovedToANewRowWhenItDoesNotFit) {
    Rig rig;
    // 69 dots leave 11 of the 80 columns, so the 12-letter prompt breaks after its K.
    rig.screen.print_text(std::string(69, '.'));
    rig.device.type("5\r");
    EXPECT_EQ(input_number(rig.console, "ABCDEFGHIJKL"), 5.0f);
    EXPECT_EQ(row_trimmed(rig.screen, 1), std::string(69, '.') + "ABCDEFGHIJK");
    EXPECT_EQ(row_trimmed(rig.screen, 2), "L? 5");
}

TEST(InputNumber, EmptyPromptShowsOnlyTheQuestionMark) {
    Rig rig;
    rig.device.type("7\r");
    EXPECT_EQ(input_number(rig.console, ""), 7.0f);
    EXPECT_EQ(row_trimmed(rig.screen, 1), "? 7");
}

TEST(InputNumber, RefusalAtTheBottomScrollsLikeAnyOutput) {
    Rig rig;
    // Brings the cursor to the last scrolling row; four line ends then lift the refused entry from
    // row 24 to row 20.
    for (int i = 1; i < TextScreen::scroll_bottom; ++i) rig.screen.end_line();
    rig.device.type("x\r").type("2\r");
    EXPECT_EQ(input_number(rig.console, "B"), 2.0f);
    EXPECT_EQ(rig.rows(20, 24), (std::vector<std::string>{"B? x", "", "Redo from start", "B? 2", ""}));
}

TEST(InputNumber, EndOfRedirectedInputIsInputPastEnd) {
    Rig rig;
    rig.console.step_site = ErrorSite{0x0D1B, 0x0007};
    rig.device.type("x\r");  // refused, then nothing more
    const ProgramEnding e = testing::expected_ending([&] { input_number(rig.console, "A"); });
    EXPECT_EQ(e.kind, EndingKind::run_time_error);
    EXPECT_EQ(e.number, ErrorNumber::input_past_end);
    EXPECT_EQ(e.site, (ErrorSite{0x0D1B, 0x0007}));
}

TEST(InputNumber, TranscriptShowsEntriesAsAccepted) {
    Rig rig;
    testing::ScreenRecorder recorder;
    rig.screen.set_listener(&recorder);
    // Byte 8 is a backspace that erases the 9 before Enter, so the transcript must not contain it.
    rig.device.type("9").press(KeyEvent::of_byte(8)).type("1E39\r").type("12\r");
    EXPECT_EQ(input_number(rig.console, "A"), 12.0f);
    EXPECT_EQ(recorder.text, "A? 1E39\n\nOverflow\nRedo from start\nA? 12\n");
}

struct TextEntryCase {
    const char* typed;
    const char* text;
};

// Quotes are removed and protect a comma inside them; a missing closing quote is accepted.
const TextEntryCase accepted_texts[] = {
    {"", ""}, {" # ", "#"}, {"\"#\"", "#"}, {"#1", "#1"}, {"\"a,b\"", "a,b"}, {"\"ab", "ab"},
    {"22  ", "22"},
};

TEST(InputText, AcceptedLines) {
    for (const auto& c : accepted_texts) {
        SCOPED_TRACE(c.typed);
        Rig rig;
        rig.device.type(std::string(c.typed) + "\r");
        EXPECT_EQ(input_text(rig.console, "WIRE DIAMETER"), c.text);
    }
}

TEST(InputText, CommaOrTextAfterAQuoteIsRefused) {
    for (const char* typed : {"#,#", "\"ab\"c", "\"a\" ,"}) {
        SCOPED_TRACE(typed);
        Rig rig;
        rig.device.type(std::string(typed) + "\r").type("#\r");
        EXPECT_EQ(input_text(rig.console, "W"), "#");
        EXPECT_EQ(rig.rows(1, 4),
                  (std::vector<std::string>{std::string("W? ") + typed, "", "Redo from start", "W? #"}));
    }
}

}  // namespace
}  // namespace dipcalc
