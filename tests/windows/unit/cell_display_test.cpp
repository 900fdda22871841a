#include "windows/cell_display.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "fake_console.h"

namespace dipcalc {
namespace {

using testing::FakeConsole;

// The fake's window starts at buffer row 100.
constexpr int top = 100;

wchar_t glyph_at(FakeConsole& c, int row, int column) { return c.buffer[{top + row - 1, column - 1}].Char.UnicodeChar; }
WORD attribute_at(FakeConsole& c, int row, int column) { return c.buffer[{top + row - 1, column - 1}].Attributes; }

TEST(CellDisplay, TheScreenAsCellsAtTheWindowsTop) {
    FakeConsole c;
    CellDisplay display(c, testing::console_output, CONSOLE_CURSOR_INFO{25, TRUE});
    TextScreen screen;
    screen.set_color(15, 4);
    screen.clear_screen();
    screen.print_text("A\xC4\xB3");  // a letter and the two line-drawing glyphs
    display.show(screen, true);
    EXPECT_EQ(glyph_at(c, 1, 1), L'A');
    EXPECT_EQ(glyph_at(c, 1, 2), static_cast<wchar_t>(cp437_to_unicode(0xC4)));
    EXPECT_EQ(glyph_at(c, 1, 3), static_cast<wchar_t>(cp437_to_unicode(0xB3)));
    EXPECT_EQ(attribute_at(c, 1, 1), 0x4F) << "the screen's colour byte is the console's attribute";
    EXPECT_EQ(attribute_at(c, 25, 80), 0x4F);
    EXPECT_EQ(c.cursor_at.X, 3);
    EXPECT_EQ(c.cursor_at.Y, top);
    EXPECT_TRUE(c.cursor.bVisible);
    display.show(screen, false);
    EXPECT_FALSE(c.cursor.bVisible);
    EXPECT_EQ(c.cursor.dwSize, 25u) << "the cursor's shape as found";
}

TEST(CellDisplay, TheEndingsOutputGoesOnAtTheScreensCursor) {
    FakeConsole c;
    CellDisplay display(c, testing::console_output, CONSOLE_CURSOR_INFO{25, TRUE});
    TextScreen screen;
    screen.set_color(15, 1);
    screen.print_text(std::string(80, 'x'));  // the cursor in the pending column 81
    display.begin_plain(screen);
    EXPECT_EQ(c.cell_writes, 1) << "the last screen is drawn first";
    EXPECT_EQ(c.cursor_at.X, 79);
    EXPECT_EQ(c.cursor_at.Y, top);
    EXPECT_EQ(c.attributes, 0x1F) << "in the screen's colours";
    EXPECT_TRUE(c.cursor.bVisible);
    display.write_plain("\r\n*Break*");
    EXPECT_EQ(c.text_written, L"\r\n*Break*") << "line ends stay control characters";
}

// A terminal holds the wrap after column 80: a CR LF then ends that row,
// a character goes on at the start of the next row.
TEST(CellDisplay, TheEndingAfterAFullRowGoesOnAsOnATerminal) {
    const struct {
        const char* name;
        std::string_view text;
        const wchar_t* written;
    } rows[] = {
        {"the report's CR LF", "\r\nOverflow", L"\r\nOverflow"},
        {"*Break* right after the row", "*Break*", L"\r\n*Break*"},
    };
    for (const auto& row : rows) {
        FakeConsole c;
        CellDisplay display(c, testing::console_output, CONSOLE_CURSOR_INFO{25, TRUE});
        TextScreen screen;
        screen.print_text(std::string(80, 'x'));
        display.begin_plain(screen);
        display.write_plain(row.text);
        display.write_plain("\r\n");
        EXPECT_EQ(c.text_written, std::wstring(row.written) + L"\r\n") << row.name;
    }
}

std::wstring row_text(FakeConsole& c, int row, int columns) {
    std::wstring text;
    for (int column = 1; column <= columns; ++column) text += glyph_at(c, row, column);
    return text;
}

// A window too small shows the notice every host shows, not a cut screen
// whose figures look whole; once it is large enough the screen is back. A
// window of no cells, as a console may report it, gets nothing drawn.
TEST(CellDisplay, AWindowTooSmallShowsTheNoticeUntilTheScreenFits) {
    const struct {
        int columns, rows;
        const wchar_t* first_row;  // of the window
        int rows_written;          // of the screen, when it is shown; -1: nothing drawn
    } windows[] = {
        {70, 20, L"dipcalc needs a window of at least 80x24 (this one is 70x20)", 0},
        {79, 25, L"dipcalc needs a window of at least 80x24 (this one is 79x25)", 0},
        {30, 10, L"dipcalc needs a window of at", 0},
        {80, 23, L"dipcalc needs a window of at least 80x24 (this one is 80x23)", 0},
        {1, 1, L"d", 0},
        {0, 25, L"", -1},
        {-3, 25, L"", -1},
        {80, 0, L"", -1},
        {80, -2, L"", -1},
        {80, 24, L"x", 24},  // the key-label line left out
        {80, 25, L"x", 25},
    };
    for (const auto& w : windows) {
        FakeConsole c;
        c.columns = w.columns;
        c.rows = w.rows;
        c.attributes = 0x07;
        CellDisplay display(c, testing::console_output, CONSOLE_CURSOR_INFO{25, TRUE});
        TextScreen screen;
        screen.set_color(14, 1);
        screen.clear_screen();
        screen.print_text("x");
        display.show(screen, true);
        if (w.rows_written < 0) {
            EXPECT_EQ(c.cell_writes, 0) << w.columns << "x" << w.rows;
            continue;
        }
        const std::wstring first = w.first_row;
        EXPECT_EQ(row_text(c, 1, static_cast<int>(first.size())), first) << w.columns << "x" << w.rows;
        if (w.rows_written == 0) {
            EXPECT_EQ(attribute_at(c, 1, 1), 0x07) << "in the console's own colours";
            EXPECT_FALSE(c.cursor.bVisible) << w.columns << "x" << w.rows;
            EXPECT_EQ(c.buffer.count({top + w.rows, 0}), 0u) << "nothing below the window";
        } else {
            EXPECT_EQ(attribute_at(c, w.rows_written, 80), 0x1E);
            EXPECT_EQ(c.buffer.count({top + w.rows_written, 0}), 0u) << "no row beyond " << w.rows_written;
        }
    }
}

TEST(CellDisplay, TheScreenComesBackWhenTheWindowFitsAgain) {
    FakeConsole c;
    c.columns = 70;
    c.rows = 20;
    CellDisplay display(c, testing::console_output, CONSOLE_CURSOR_INFO{25, TRUE});
    TextScreen screen;
    screen.print_text("(L=)     7.21 uHy");
    display.show(screen, true);
    EXPECT_EQ(row_text(c, 1, 7), L"dipcalc");
    c.columns = 80;
    c.rows = 25;
    display.show(screen, true);
    EXPECT_EQ(row_text(c, 1, 17), L"(L=)     7.21 uHy");
    EXPECT_TRUE(c.cursor.bVisible);
}

TEST(CellDisplay, TheEndingsOutputGoesBelowTheNotice) {
    FakeConsole c;
    c.columns = 30;
    c.rows = 10;
    c.attributes = 0x07;
    CellDisplay display(c, testing::console_output, CONSOLE_CURSOR_INFO{25, TRUE});
    TextScreen screen;
    screen.set_color(15, 1);
    screen.print_text("12");
    display.begin_plain(screen);
    EXPECT_EQ(c.cursor_at.X, 0);
    EXPECT_EQ(c.cursor_at.Y, top + 3) << "the notice takes three rows of 30 columns";
    EXPECT_EQ(c.attributes, 0x07);
    EXPECT_TRUE(c.cursor.bVisible);
}

}  // namespace
}  // namespace dipcalc
