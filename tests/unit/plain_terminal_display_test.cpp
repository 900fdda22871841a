// The screen on a terminal that cannot address the cursor: entries are
// echoed as they are typed, and the terminal ends up showing what the
// transcript shows.
#include "terminal/plain_terminal_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_input.h"
#include "fake_system_calls.h"
#include "support/scripted_device.h"
#include "vterm_mirror.h"

namespace dipcalc {
namespace {

using testing::FakeSystemCalls;
using testing::ScriptedDevice;

// A scripted keyboard whose waits show the screen, as the terminal's do.
class ShowingDevice final : public ScriptedDevice {
public:
    // The display may be null. The device then waits as its base class does and nothing is echoed,
    // which is how run_entries makes the run that has only the transcript.
    explicit ShowingDevice(Display* display) : display_(display) {}
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override {
        // The screen is shown before the base class takes over, so what one batch of keys changed
        // reaches the output at the wait that follows it. Keys in the same batch are therefore
        // seen by the display as one change.
        if (display_) display_->show(screen, cursor_visible);
        ScriptedDevice::wait_for_input(screen, cursor_visible);
    }

private:
    Display* display_;
};

using Batches = std::vector<std::vector<KeyEvent>>;

KeyEvent key(NamedKey k) { return KeyEvent::of_key(k); }
KeyEvent byte(char c) { return KeyEvent::of_byte(static_cast<std::uint8_t>(c)); }
std::vector<KeyEvent> typed(std::string_view text) {
    std::vector<KeyEvent> keys;
    for (char c : text) keys.push_back(byte(c));
    return keys;
}

// Entries with `prompt` until the script runs out (the end of input ends
// the program); returns everything written.
std::string run_entries(const std::string& prompt, const Batches& batches, bool plain_terminal) {
    FakeSystemCalls sys;
    OutputChannel out(sys, FakeSystemCalls::output_fd, true);
    TextScreen screen;
    TranscriptWriter transcript(out.pending(), "\r\n");
    PlainTerminalDisplay display(out, transcript, screen);
    ShowingDevice device(plain_terminal ? &display : nullptr);
    for (const auto& b : batches) device.batch(b);
    Console console(screen, device);
    // In the plain run the display listens to the screen and has the transcript from its
    // constructor; in the other run the transcript listens itself. The cast gives both arms of the
    // conditional one pointer type.
    screen.set_listener(plain_terminal ? static_cast<ScreenListener*>(&display) : &transcript);
    try {
        // The loop has no exit of its own: input_number throws ProgramEnding once the batches are
        // used up. That is why the expected texts end with one more prompt that nobody answered,
        // "A? \r\n" or its long form.
        for (;;) input_number(console, prompt);
    } catch (const ProgramEnding&) {
    }
    if (plain_terminal) {
        display.finish();
    } else {
        // The transcript writes into the channel's pending text, so it is finished first and the
        // channel flushed after it. In the other order its last part would not be in sys.written.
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

// A rubbed out character is a backspace, a blank and a backspace; Esc does the same for three at
// once. In the last case the 75 P's and "? " take 77 columns, so "123" ends in column 80 and "4"
// starts the next row. Removing "4" stays on that row, but removing "3" changes the row above,
// which this terminal cannot go back to: a new row gets 77 blanks and "12".
const EchoCase echo_cases[] = {
    {"each key shows as it is typed; Backspace rubs out",
     "A", {typed("5"), typed("x"), typed("\b"), typed("0"), typed("\r")}, "A? 5x\b \b0\r\nA? \r\n"},
    {"a line typed ahead whole is written once", "A", {typed("50\r")}, "A? 50\r\nA? \r\n"},
    {"a byte overwritten after Left", "A", {typed("12"), {key(NamedKey::left)}, typed("9\r")}, "A? 12\b9\r\nA? \r\n"},
    {"Esc takes the line back", "A", {typed("123"), typed("\x1b"), typed("4\r")},
     "A? 123\b\b\b   \b\b\b4\r\nA? \r\n"},
    {"a refused line, then the entry again", "A", {typed("x\r"), typed("5\r")},
     "A? x\r\n\r\nRedo from start\r\nA? 5\r\nA? \r\n"},
    {"a change on the row above shows the line again on a fresh row",
     std::string(75, 'P'), {typed("1234"), typed("\b"), typed("\b\r")},
     std::string(75, 'P') + "? 123\r\n4\b \b\r\n" + std::string(77, ' ') + "12\r\n" + std::string(75, 'P') + "? \r\n"},
};

TEST(PlainTerminalDisplay, EchoesEntriesAsTyped) {
    for (const EchoCase& c : echo_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run_entries(c.prompt, c.batches, true), c.expected);
    }
}

// What a terminal shows after the bytes, row by row, and where its cursor is.
std::vector<std::u32string> terminal_rows(const std::string& bytes, int* cursor_row, int* cursor_column) {
    // Eighty columns make the long prompts and entries wrap where the screen wraps them, and forty
    // rows are enough to hold each case without losing its first row.
    testing::VtermMirror terminal(40, 80);
    terminal.feed(bytes);
    std::vector<std::u32string> rows;
    for (int r = 1; r <= 40; ++r) rows.push_back(terminal.row_text(r));
    *cursor_row = terminal.cursor_row();
    *cursor_column = terminal.cursor_column();
    return rows;
}

struct SameAsTranscriptCase {
    const char* name;
    std::string prompt;
    Batches batches;
};

const std::string long_prompt(75, 'P');  // the entry starts in column 78

// The prompt is followed by "? ", so 75 P's put the entry in column 78, three columns before the
// wrap, and 78 P's fill the row exactly, which puts the entry in column 1 of the next one.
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

TEST(PlainTerminalDisplay, TerminalShowsWhatTheTranscriptShows) {
    for (const SameAsTranscriptCase& c : same_cases) {
        SCOPED_TRACE(c.name);
        // The same keys run twice, once echoed and once as a transcript only. The bytes may
        // differ, since an echo holds rubbed out characters, so the rows and the cursor of an
        // emulated terminal are compared instead.
        const std::string plain = run_entries(c.prompt, c.batches, true);
        const std::string transcript = run_entries(c.prompt, c.batches, false);
        int plain_row = 0, plain_column = 0, transcript_row = 0, transcript_column = 0;
        EXPECT_EQ(terminal_rows(plain, &plain_row, &plain_column),
                  terminal_rows(transcript, &transcript_row, &transcript_column));
        EXPECT_EQ(plain_row, transcript_row);
        EXPECT_EQ(plain_column, transcript_column);
        // An escape character would begin a control sequence, which a terminal without cursor
        // addressing may print as text.
        EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    }
}

TEST(PlainTerminalDisplay, AnEndingInAnEntryFollowsTheTypedLine) {
    FakeSystemCalls sys;
    OutputChannel out(sys, FakeSystemCalls::output_fd, true);
    TextScreen screen;
    TranscriptWriter transcript(out.pending(), "\r\n");
    PlainTerminalDisplay display(out, transcript, screen);
    ShowingDevice device(&display);
    device.type("12").type("\x03");  // Ctrl+C: a break in the entry
    Console console(screen, device);
    screen.set_listener(&display);
    EXPECT_THROW(input_number(console, "A"), ProgramEnding);
    display.begin_plain(screen);
    display.write_plain("*Break*");
    display.write_plain("\r\n");
    display.write_plain("Hit any key to return to system");
    // The last text written has no line end of its own; the one in the expected output comes with
    // finish. "*Break*" follows "12" directly, as begin_plain starts no new row.
    display.finish();
    EXPECT_EQ(sys.written, "A? 12*Break*\r\nHit any key to return to system\r\n");
}

TEST(PlainTerminalDisplay, ClearIsAFormFeedAndTheBellRings) {
    FakeSystemCalls sys;
    OutputChannel out(sys, FakeSystemCalls::output_fd, true);
    TextScreen screen;
    TranscriptWriter transcript(out.pending(), "\r\n");
    PlainTerminalDisplay display(out, transcript, screen);
    screen.set_listener(&display);
    screen.print_text("menu? 4");
    screen.clear_screen();
    screen.set_color(15, 5);
    screen.print_line("  BYE  ");
    display.beep();
    display.finish();
    // The unfinished "menu? 4" gets its line end before the form feed, the blanks after BYE are
    // dropped, and the colour change leaves no trace in the output.
    EXPECT_EQ(sys.written, "menu? 4\r\n\f  BYE\r\n\a");
}

}  // namespace
}  // namespace dipcalc
