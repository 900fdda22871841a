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

}  // namespace
}  // namespace dipcalc
