/*
 * Drives EntryEcho by itself, with no display or keyboard: begin sets the column where an entry
 * starts, and each show gets the whole current line and appends the bytes that turn the line shown
 * before into it. The cases therefore depend on the order of their shows, as the echo carries its
 * state from one to the next. Two tables check the bytes written and whether the cursor has
 * already moved to a new row; the last test checks that begin resets that state.
 */
#include "terminal/entry_echo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dipcalc {
namespace {

struct EchoCase {
    const char* name;
    int start_column;
    std::vector<std::string> lines;  // the line at each show, one after the other
    std::string expected;            // everything written
};

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Backspaces count columns, not bytes: the two line bytes C4 B3 go out as two glyphs of three
// UTF-8 bytes each, and taking one back is still a single "\b \b". A backspace cannot climb to the
// row above, so a change there writes the line again on a fresh row, set in by start_column - 1
// blanks, 77 for column 78.
const EchoCase echo_cases[] = {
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
    for (const EchoCase& c : echo_cases) {
        SCOPED_TRACE(c.name);
        EntryEcho echo;
        echo.begin(c.start_column);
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

// The third line of the last case puts a 5 where the 4 was, so the cursor stands after a byte
// again and the row is no longer an ended one.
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
    echo.show("3", out);
    EXPECT_EQ(out, "3");
}

}  // namespace
}  // namespace dipcalc
