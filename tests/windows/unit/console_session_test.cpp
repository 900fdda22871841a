/*
 * Checks that ConsoleSession changes a console for keys and drawing and then gives it back as it
 * was. The tests follow the session's order: find() records the state, take_keys() and
 * choose_drawing() change it, and restore() or restore_in_emergency() undoes the change. A Found
 * snapshot taken from the FakeConsole beforehand is compared with the fake's fields afterwards.
 * Switches on the fake make a console that refuses VT mode, or accepts it and shows the sequences
 * as text, where the session has to fall back to drawing cells.
 */
#include "windows/console_session.h"

#include <gtest/gtest.h>

#include "fake_console.h"

namespace dipcalc {
namespace {

using testing::console_input;
using testing::console_output;
using testing::FakeConsole;

struct Found {
    DWORD input_mode;
    DWORD output_mode;
    UINT input_cp;
    UINT output_cp;
    CONSOLE_CURSOR_INFO cursor;
    WORD attributes;
};

// The values follow the order of Found's fields, since this is aggregate initialisation. The
// parameter is not const because operator[] on the map of modes may insert.
Found found_in(FakeConsole& c) {
    return {c.modes[console_input], c.modes[console_output], c.input_cp, c.output_cp, c.cursor, c.attributes};
}

// Compares field by field, as CONSOLE_CURSOR_INFO has no equality operator. EXPECT lets one run
// show all the settings that were not given back, with the name of the row.
void expect_as_found(FakeConsole& c, const Found& f, const char* name) {
    EXPECT_EQ(c.modes[console_input], f.input_mode) << name;
    EXPECT_EQ(c.modes[console_output], f.output_mode) << name;
    EXPECT_EQ(c.input_cp, f.input_cp) << name;
    EXPECT_EQ(c.output_cp, f.output_cp) << name;
    EXPECT_EQ(c.cursor.dwSize, f.cursor.dwSize) << name;
    EXPECT_EQ(c.cursor.bVisible, f.cursor.bVisible) << name;
    EXPECT_EQ(c.attributes, f.attributes) << name;
}

// Consoles as programs leave them: cmd's defaults, quick edit off, a hidden
// cursor of another shape, colours of a blue console, UTF-8 already.
struct ConsoleRow {
    const char* name;
    DWORD input_mode;
    UINT output_cp;
    CONSOLE_CURSOR_INFO cursor;
    WORD attributes;
};

TEST(ConsoleSession, GivesTheConsoleBackAsFound) {
    const ConsoleRow rows[] = {
        {"cmd's defaults", ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_QUICK_EDIT_MODE |
                               ENABLE_EXTENDED_FLAGS | ENABLE_INSERT_MODE | ENABLE_MOUSE_INPUT, 437, {25, TRUE}, 0x07},
        {"quick edit off", ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_EXTENDED_FLAGS,
         850, {25, TRUE}, 0x07},
        {"a hidden block cursor", ENABLE_PROCESSED_INPUT, 1252, {100, FALSE}, 0x07},
        {"white on blue", ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT, 437, {25, TRUE}, 0x1F},
        {"UTF-8 already, VT input on", ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_PROCESSED_INPUT, CP_UTF8, {50, TRUE}, 0x0A},
    };
    for (const auto& row : rows) {
        FakeConsole c;
        c.modes[console_input] = row.input_mode;
        c.output_cp = row.output_cp;
        c.cursor = row.cursor;
        c.attributes = row.attributes;
        // Taken after the row's values are set and before the session exists, so it is the state a
        // user would have had.
        const Found before = found_in(c);
        {
            ConsoleSession session(c, console_input, console_output);
            session.find();
            ASSERT_TRUE(session.take_keys()) << row.name;
            ASSERT_EQ(session.choose_drawing(), ConsoleSession::Drawing::vt) << row.name;
            // What drawing changes.
            c.cursor = {1, FALSE};
            // Changed behind the session's back, so restore() must put back what find() saw and
            // cannot rely on noting its own changes.
            c.attributes = 0x4F;
            session.restore();
            // Checked here while the session still lives, and again after the block, where its
            // destructor has run too: ending a session that is already restored must leave the
            // console alone.
            expect_as_found(c, before, row.name);
        }
        expect_as_found(c, before, row.name);
    }
}

TEST(ConsoleSession, TakesKeysAsKeyEventsAndDrawsThroughVt) {
    FakeConsole c;
    ConsoleSession session(c, console_input, console_output);
    session.find();
    ASSERT_TRUE(session.take_keys());
    ASSERT_EQ(session.choose_drawing(), ConsoleSession::Drawing::vt);
    const DWORD in = c.modes[console_input];
    // One mask for four flags: the result is 0 only if all of them are off. The fake starts with
    // all four on, so the session must have cleared them.
    EXPECT_EQ(in & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT), 0u)
        << "Ctrl+C a key, no console editing or echo, no mouse events";
    EXPECT_TRUE(in & ENABLE_WINDOW_INPUT);
    // The fake starts with quick edit on, so a mode built from nothing, not from the one found,
    // would lose it.
    EXPECT_TRUE(in & ENABLE_QUICK_EDIT_MODE) << "quick edit as found";
    const DWORD out = c.modes[console_output];
    EXPECT_TRUE(out & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    EXPECT_TRUE(out & DISABLE_NEWLINE_AUTO_RETURN);
    EXPECT_EQ(c.output_cp, static_cast<UINT>(CP_UTF8));
    EXPECT_EQ(c.input_cp, 850u) << "key events carry UTF-16: the input code page is left alone";
}

TEST(ConsoleSession, TheDrawingIsGivenBackWhileVtIsStillOn) {
    FakeConsole c;
    ConsoleSession session(c, console_input, console_output);
    session.find();
    ASSERT_TRUE(session.take_keys());
    ASSERT_EQ(session.choose_drawing(), ConsoleSession::Drawing::vt);
    // Choosing the drawing may itself write to the console to probe it, so the writes of restore()
    // are counted from here and not from zero.
    const std::size_t probes = c.writes.size();
    session.restore();
    ASSERT_EQ(c.writes.size(), probes + 1);
    EXPECT_EQ(c.writes.back().bytes, drawing_given_back);
    // mode_then is the output mode at the moment of the write. With VT already off the console
    // would print the sequences as text, so they must go out before the old mode is set again.
    EXPECT_TRUE(c.writes.back().mode_then & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    session.restore();
    EXPECT_EQ(c.writes.size(), probes + 1) << "a second restore changes nothing";
}

TEST(ConsoleSession, AConsoleWithoutVtDrawsCells) {
    FakeConsole c;
    // The fake's set_mode now refuses a mode with the VT flag and keeps the old one, as a console
    // that does not know the flag would.
    c.vt_available = false;
    const Found before = found_in(c);
    ConsoleSession session(c, console_input, console_output);
    session.find();
    ASSERT_TRUE(session.take_keys());
    EXPECT_EQ(session.choose_drawing(), ConsoleSession::Drawing::cells);
    EXPECT_EQ(c.output_cp, before.output_cp);
    session.restore();
    expect_as_found(c, before, "no VT");
    EXPECT_TRUE(c.writes.empty()) << "no escape sequence for a console that would show it";
}

// Wine's console on a terminal takes VT mode and passes the sequences on,
// but counts them as text: its cursor, and its own wrapping, go astray.
TEST(ConsoleSession, AConsoleThatShowsTheSequencesDrawsCells) {
    FakeConsole c;
    // VT mode is accepted here, so the mode call alone tells nothing. What gives the console away
    // is its cursor: the fake moves it right by a column for each byte written, where a console
    // that interprets the sequences need not move it.
    c.interprets_vt = false;
    const Found before = found_in(c);
    const COORD cursor_before = c.cursor_at;
    ConsoleSession session(c, console_input, console_output);
    session.find();
    ASSERT_TRUE(session.take_keys());
    EXPECT_EQ(session.choose_drawing(), ConsoleSession::Drawing::cells);
    EXPECT_EQ(c.modes[console_output], before.output_mode) << "VT mode left again";
    EXPECT_EQ(c.output_cp, before.output_cp);
    EXPECT_EQ(c.cursor_at.X, cursor_before.X) << "the cursor back from where the probe left it";
    // Counted after the probe, whose writes are expected; only those of restore() are ruled out.
    const std::size_t probes = c.writes.size();
    session.restore();
    expect_as_found(c, before, "VT shown as text");
    EXPECT_EQ(c.writes.size(), probes) << "no sequences at the end for a console that shows them";
}

TEST(ConsoleSession, VtWithoutTheNewlineModeIsEnough) {
    FakeConsole c;
    // A mode with both flags is refused whole, so the session must try again with the VT flag
    // alone before it gives up on VT.
    c.newline_mode_available = false;
    ConsoleSession session(c, console_input, console_output);
    session.find();
    EXPECT_EQ(session.choose_drawing(), ConsoleSession::Drawing::vt);
    EXPECT_TRUE(c.modes[console_output] & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

TEST(ConsoleSession, RedirectedHandlesAreNotTouched) {
    FakeConsole c;
    const Found before = found_in(c);
    // These two handles have no entry in the fake's modes, so get_mode fails for them; that is
    // what marks a handle as redirected.
    ConsoleSession session(c, testing::pipe_input, testing::disk_input);
    const FoundConsole& found = session.find();
    EXPECT_FALSE(found.input_is_console);
    EXPECT_FALSE(found.output_is_console);
    EXPECT_TRUE(session.take_keys());
    // The result is not checked: what counts is that neither a setting nor a write reaches the
    // console when the output is a file.
    session.choose_drawing();
    expect_as_found(c, before, "redirected");
    EXPECT_TRUE(c.writes.empty());
}

TEST(ConsoleSession, TheEmergencyRestoreGivesTheConsoleBackToo) {
    FakeConsole c;
    const Found before = found_in(c);
    ConsoleSession session(c, console_input, console_output);
    session.find();
    ASSERT_TRUE(session.take_keys());
    ASSERT_EQ(session.choose_drawing(), ConsoleSession::Drawing::vt);
    session.restore_in_emergency();
    // Compared before the session's destructor runs, so the emergency path is judged alone,
    // without a normal restore after it to cover for it.
    expect_as_found(c, before, "emergency");
}

}  // namespace
}  // namespace dipcalc
