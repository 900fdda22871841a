// The screen on a terminal that cannot address the cursor: entries are
// echoed as they are typed, and the terminal ends up showing what the
// transcript shows.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console/line_input.h"
#include "fake_system_calls.h"
#include "support/expected_ending.h"
#include "support/scripted_device.h"
#include "terminal/output/dumb_terminal_display.h"
#include "posix/descriptor_output.h"
#include "support/vterm_screen.h"

namespace dipcalc {

namespace {

using testing::FakeSystemCalls;
using testing::ScriptedDevice;

// A scripted keyboard whose waits show the screen, as the terminal's do.
class ShowingDevice final : public ScriptedDevice {
public:
    // A null display makes the waits show nothing; run_entries uses that for its transcript run.
    explicit ShowingDevice(Display* display) : display_(display) {}
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override {
        // Showing comes before the scripted wait, so what the last batch changed is written before
        // the next batch is taken. The keys of one batch are therefore written together, not one
        // by one.
        if (display_) display_->show(screen, cursor_visible);
        ScriptedDevice::wait_for_input(screen, cursor_visible);
    }

private:
    Display* display_;
};

using Batches = std::vector<std::vector<KeyEvent>>;

KeyEvent key(NamedKey k) { return KeyEvent::of_key(k); }
// The cast makes a char above 0x7F a value from 128 to 255, even where char is signed and would be
// negative.
KeyEvent byte(char c) { return KeyEvent::of_byte(static_cast<std::uint8_t>(c)); }
std::vector<KeyEvent> typed(std::string_view text) {
    std::vector<KeyEvent> keys;
    for (char c : text) keys.push_back(byte(c));
    return keys;
}

// The dumb terminal display on the fake terminal, in front of its transcript writer.
struct DumbRig {
    // Members are built in this order and the later ones borrow from those above: out takes sys
    // and out_site, transcript takes out's buffer, display takes out and transcript. The
    // structured bindings in the tests also name the members by position, so a new order has to be
    // carried over there.
    FakeSystemCalls sys;
    ErrorSite out_site;
    DescriptorOutput out{sys, FakeSystemCalls::output_fd, true, out_site};
    TextScreen screen;
    TranscriptWriter transcript{out.write_buffer(), "\r\n"};
    DumbTerminalDisplay display{out, transcript};
};

// Entries with `prompt` until the script runs out (the end of input ends
// the program); returns everything written.
std::string run_entries(const std::string& prompt, const Batches& batches, bool dumb_terminal) {
    DumbRig rig;
    auto& [sys, out_site, out, screen, transcript, display] = rig;
    ShowingDevice device(dumb_terminal ? &display : nullptr);
    for (const auto& b : batches) device.batch(b);
    ErrorSite step_site;
    Console console(screen, device, step_site);
    // The cast gives both arms of the conditional one type; without it the two class pointers have
    // no common type to convert to.
    screen.set_listener(dumb_terminal ? static_cast<ScreenListener*>(&display) : &transcript);
    // The loop has no exit but an exception: input_number throws the ending once the batches are
    // used up, and expected_ending takes it so that the finishing below still runs.
    testing::expected_ending([&] {
        for (;;) input_number(console, prompt);
    });
    if (dumb_terminal) {
        display.finish();
    } else {
        // The flush comes after finish, so that anything finish still puts into out's buffer
        // reaches sys.written too.
        transcript.finish();
        out.flush();
    }
    return sys.written;
}

struct EchoCase {
    const char* name;
    std::string prompt;
    Batches batches;  // each arrives at one wait
    std::string expected;
};

// The expected texts close with a second prompt and "\r\n": after Enter the loop asks again, the
// script runs out, and finishing ends the open line. In the last case 75 P's and "? " fill 77
// columns, so 1, 2 and 3 take columns 78 to 80 and 4 starts a new row. The first Backspace can rub
// out the 4; the second removes the 3 from the row above, so the line is written again after 77
// blanks.
const EchoCase echo_cases[] = {
    {"each key shows as it is typed; Backspace rubs out",
     "A", {typed("5"), typed("x"), typed("\b"), typed("0"), typed("\r")}, "A? 5x\b \b0\r\nA? \r\n"},
    {"a line typed ahead whole is written once", "A", {typed("50\r")}, "A? 50\r\nA? \r\n"},
    {"a byte overwritten after Left", "A", {typed("12"), {key(NamedKey::left)}, typed("9\r")}, "A? 12\b9\r\nA? \r\n"},
    {"Esc takes the line back", "A", {typed("123"), typed("\x1b"), typed("4\r")},
     "A? 123\b\b\b   \b\b\b4\r\nA? \r\n"},
    {"blanks typed at the end are the line's own: nothing is taken back", "A",
     {typed("5"), {key(NamedKey::right)}, {key(NamedKey::right)}, typed("\r")}, "A? 5  \r\nA? \r\n"},
    {"a refused line, then the entry again", "A", {typed("x\r"), typed("5\r")},
     "A? x\r\n\r\nRedo from start\r\nA? 5\r\nA? \r\n"},
    {"a change on the row above shows the line again on a fresh row",
     std::string(75, 'P'), {typed("1234"), typed("\b"), typed("\b\r")},
     std::string(75, 'P') + "? 123\r\n4\b \b\r\n" + std::string(77, ' ') + "12\r\n" + std::string(75, 'P') + "? \r\n"},
};

TEST(DumbTerminalDisplay, EchoesEntriesAsTyped) {
    for (const EchoCase& c : echo_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run_entries(c.prompt, c.batches, true), c.expected);
    }
}

// What a terminal shows after the bytes, row by row, and where its cursor is.
std::vector<std::u32string> terminal_rows(const std::string& bytes, int* cursor_row, int* cursor_column) {
    // The screen has to hold a case's whole output, because rows scrolled off would escape the
    // comparison. The longest entry, 200 digits, takes three rows of 80 columns.
    testing::VtermScreen terminal(40, 80);
    terminal.feed(bytes);
    std::vector<std::u32string> rows;
    for (int r = 1; r <= 40; ++r) rows.push_back(terminal.row_glyphs(r));
    *cursor_row = terminal.cursor().row;
    *cursor_column = terminal.cursor().col;
    return rows;
}

struct SameAsTranscriptCase {
    const char* name;
    std::string prompt;
    Batches batches;
};

// It stands above same_cases because that table copies it, and objects at namespace scope in one
// file are initialised in order of definition.
const std::string long_prompt(75, 'P');  // the entry starts in column 78

// The cases need no expected text, since the transcript run supplies it. Most of them work around
// column 80, where a terminal may hold the cursor back or move it on; a prompt of 78 P's and "? "
// fills the row exactly, so the entry starts in column 81, which is the next row.
const SameAsTranscriptCase same_cases[] = {
    {"keys one at a time", "A", {typed("5"), typed("0"), typed("\r")}},
    {"edits inside the line", "A",
     {typed("1234"), {key(NamedKey::home)}, typed("9"), {key(NamedKey::insert)}, typed("8"),
      {key(NamedKey::end)}, typed("\b\r")}},
    {"blanks typed at the end", "A", {typed("5"), {key(NamedKey::right)}, {key(NamedKey::right)}, typed("\r")}},
    {"an entry that wraps, typed in pieces", long_prompt, {typed("12"), typed("34"), typed("\r")}},
    {"taken back to column 80, then Enter", long_prompt, {typed("1234"), typed("\b"), typed("\r")}},
    {"taken back to column 80, then typed on", long_prompt, {typed("1234"), typed("\b"), typed("5\r")}},
    {"a long refused line", "A", {typed(std::string(200, '7')), typed("x"), typed("\r"), typed("1\r")}},
    {"an entry starting on the row after its prompt", std::string(78, 'P'),
     {typed("1"), typed("\b"), typed("2"), typed("\r")}},
};

TEST(DumbTerminalDisplay, TerminalShowsWhatTheTranscriptShows) {
    for (const SameAsTranscriptCase& c : same_cases) {
        SCOPED_TRACE(c.name);
        // Both runs get the same script and differ only in the listener and in whether the waits
        // show the screen. The bytes may differ; the rows and the cursor's place may not.
        const std::string plain = run_entries(c.prompt, c.batches, true);
        const std::string transcript = run_entries(c.prompt, c.batches, false);
        int plain_row = 0, plain_column = 0, transcript_row = 0, transcript_column = 0;
        EXPECT_EQ(terminal_rows(plain, &plain_row, &plain_column),
                  terminal_rows(transcript, &transcript_row, &transcript_column));
        EXPECT_EQ(plain_row, transcript_row);
        EXPECT_EQ(plain_column, transcript_column);
        // An escape byte would mean a control sequence, which this kind of terminal cannot be
        // relied on to obey.
        EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    }
}

TEST(DumbTerminalDisplay, AnEndingInAnEntryFollowsTheTypedLine) {
    DumbRig rig;
    auto& [sys, out_site, out, screen, transcript, display] = rig;
    ShowingDevice device(&display);
    device.type("12").type("\x03");  // Ctrl+C: a break in the entry
    ErrorSite step_site;
    Console console(screen, device, step_site);
    screen.set_listener(&display);
    EXPECT_THROW(input_number(console, "A"), ProgramEnding);
    // The ending's text goes straight on after the typed 12, with no line break put in by
    // begin_plain. The last text carries no line end, so the final "\r\n" in the expected bytes
    // comes from finish.
    display.begin_plain(screen);
    display.write_plain("*Break*");
    display.write_plain("\r\n");
    display.write_plain("Hit any key to return to system");
    display.finish();
    EXPECT_EQ(sys.written, "A? 12*Break*\r\nHit any key to return to system\r\n");
}

// The open line "menu? 4" is ended before the form feed goes out. The colour change writes
// nothing, the blanks before BYE stay and those after it are dropped. As BYE's line is already
// ended, finish adds nothing after the bell.
TEST(DumbTerminalDisplay, ClearIsAFormFeedAndTheBellRings) {
    DumbRig rig;
    auto& [sys, out_site, out, screen, transcript, display] = rig;
    screen.set_listener(&display);
    screen.print_text("menu? 4");
    screen.clear_screen();
    screen.set_color(15, 5);
    screen.print_line("  BYE  ");
    display.beep();
    display.finish();
    EXPECT_EQ(sys.written, "menu? 4\r\n\f  BYE\r\n\a");
}

}  // namespace

namespace {

struct EntryEchoCase {
    const char* name;
    // Columns count from 1, and 81 stands for a start just past a full row.
    int start_column;
    std::vector<std::string> lines;  // the line at each show, one after the other
    std::string expected;            // everything written
};

// The parentheses matter: with braces the compiler would choose the initializer-list constructor
// and treat n as a character.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// A show keeps the common beginning and rewrites the rest. From "1234" to "19" the 1 stays: three
// backspaces, the 9, two blanks over the old 3 and 4, then two backspaces to stand after the 9.
const EntryEchoCase entry_echo_cases[] = {
    {"bytes added at the end are written as they come", 4, {"5", "50", "50"}, "50"},
    {"a byte taken back is rubbed out", 4, {"5x", "5"}, "5x\b \b"},
    {"a change inside the line backs up to it and writes the rest", 4, {"123", "193"}, "123\b\b93"},
    {"an insertion writes the rest of the line again", 4, {"13", "123"}, "13\b23"},
    {"an erased line is rubbed out whole", 4, {"123", ""}, "123\b\b\b   \b\b\b"},
    {"a shorter line with a change blanks out only what is left over", 4, {"1234", "19"}, "1234\b\b\b9  \b\b"},
    {"a glyph is one column: one backspace takes it back", 4, {"\xC4\xB3", "\xC4"},
     "\xE2\x94\x80\xE2\x94\x82\b \b"},
    {"the screen's row ends where column 80 is passed", 78, {"1234"}, "123\r\n4"},
    {"from column 81 the first byte starts a row of its own", 81, {"1"}, "\r\n1"},
    {"a byte taken back at the start of a row stays on that row", 78, {"1234", "123x"}, "123\r\n4\bx"},
    {"a line taken back to column 80 does not wrap again when it grows", 78, {"1234", "123", "1235"},
     "123\r\n4\b \b5"},
    {"a change on the row above shows the line again, set in to its start", 78, {"1234", "12"},
     "123\r\n4\r\n" + blanks(77) + "12"},
    {"nothing is backed up from column 80: the line is shown again", 78, {"123", "12"},
     "123\r\n" + blanks(77) + "12"},
    {"from column 81, showing again starts with the first byte's wrap", 81, {std::string(80, 'a'), "b"},
     "\r\n" + std::string(80, 'a') + "\r\nb"},
};

TEST(EntryEcho, BringsTheTerminalToTheLine) {
    for (const EntryEchoCase& c : entry_echo_cases) {
        SCOPED_TRACE(c.name);
        EntryEcho echo;
        echo.begin(c.start_column);
        // One string gathers the output of all shows, since show appends to it; the expected text
        // is their sum. A case needs at least one line, because back() is read below.
        std::string out;
        for (const std::string& line : c.lines) echo.show(line, out);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(echo.shown(), c.lines.back());
    }
}

struct RowEndCase {
    const char* name;
    int start_column;
    std::vector<std::string> lines;
    bool row_ended;
};

// The same text can leave the cursor in two places. "123" from column 78 leaves it waiting in
// column 80, but once a 4 has been written and rubbed out it stands at the start of the next row,
// where another line break would leave an empty row.
const RowEndCase row_end_cases[] = {
    {"a line ending in column 80 as typed: the cursor waits there", 78, {"123"}, false},
    {"taken back to column 80: the cursor is already on the next row", 78, {"1234", "123"}, true},
    {"from column 81, taken back to nothing: already on the next row", 81, {"1", ""}, true},
    {"a line that goes on past the row", 78, {"1234", "123", "1235"}, false},
};

TEST(EntryEcho, KnowsWhenTheRowIsAlreadyEnded) {
    for (const RowEndCase& c : row_end_cases) {
        SCOPED_TRACE(c.name);
        EntryEcho echo;
        echo.begin(c.start_column);
        std::string out;
        for (const std::string& line : c.lines) echo.show(line, out);
        EXPECT_EQ(echo.row_ended(), c.row_ended);
    }
}

TEST(EntryEcho, BeginForgetsTheLineBefore) {
    EntryEcho echo;
    echo.begin(4);
    std::string out;
    echo.show("12", out);
    echo.begin(10);
    out.clear();
    // Had the 12 been remembered, this show would back up two columns first. Clearing out alone
    // does not make the echo forget; begin does.
    echo.show("3", out);
    EXPECT_EQ(out, "3");
}

}  // namespace

}  // namespace dipcalc
