/*
 * Draws text screens with the renderer, feeds the bytes to a terminal emulator and compares what
 * it shows with the screen, cell by cell, in several colour modes and sizes. The renderer sends
 * only what changed since its last frame, so the frames of a case go through one renderer and one
 * emulator, in order. Other tests look at the bytes themselves, to keep small changes short and
 * control codes out. The last ones cover resizing, the notice in a window that is too small, and
 * plain output that continues at the screen's cursor.
 */
#include "terminal/output/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "support/vterm_screen.h"

namespace dipcalc {
namespace {

using testing::VtermScreen;

// The palette as a terminal should show it, written out independently of the renderer.
constexpr std::array<std::uint32_t, 16> vga_rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The DOS numbers have blue in bit 0 and red in bit 2, the ANSI numbers the other way round: DOS 1
// is ANSI 4 and DOS 4 is ANSI 1. The bright half follows the same rule with 8 added, so DOS 9 is
// ANSI 12.
constexpr std::array<int, 16> ansi_of_dos = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

bool colour_is(const testing::CellColor& c, ColorMode mode, int dos) {
    using Form = testing::CellColor::Form;
    if (mode == ColorMode::truecolor) return c.form == Form::rgb && c.rgb == vga_rgb[static_cast<std::size_t>(dos)];
    // A 256-colour terminal is sent brown as the colour cube's #AF5F00.
    const int index = mode == ColorMode::palette256 && dos == 6 ? 130 : ansi_of_dos[static_cast<std::size_t>(dos)];
    return c.form == Form::indexed && c.index == index;
}

// Compares every shown cell, the cursor and the scroll state; reports the first difference.
void expect_terminal_shows(const VtermScreen& vt, const TextScreen& s, int shown_rows, ColorMode mode,
                           bool cursor_visible, const std::string& where) {
    // Only the rows that the renderer says it shows are compared; on a terminal of 24 rows the
    // screen's row 25 has no place.
    for (int r = 1; r <= shown_rows; ++r) {
        for (int c = 1; c <= TextScreen::columns; ++c) {
            const Cell& want = s.cell(r, c);
            const testing::Cell got = vt.cell(r, c);
            const char32_t glyph = cp437_to_unicode(want.ch);
            // The low four bits are the foreground and the next three the background: 0x4F is 15
            // on 4. The top bit is not compared.
            const int fg = want.attr & 0x0F;
            const int bg = (want.attr >> 4) & 0x07;
            bool colours_ok = true;
            if (mode == ColorMode::monochrome) {
                // Without colours a background other than black can only show as reverse video,
                // and the foreground is not compared at all.
                colours_ok = got.reverse == (bg != 0);
            } else {
                colours_ok = colour_is(got.foreground, mode, fg) && colour_is(got.background, mode, bg);
            }
            if (vt.glyph(r, c) != glyph || !colours_ok) {
                ADD_FAILURE() << where << ": row " << r << " column " << c << ": expected U+" << std::hex
                              << static_cast<unsigned>(glyph) << " fg " << std::dec << fg << " bg " << bg
                              << ", terminal shows U+" << std::hex << static_cast<unsigned>(vt.glyph(r, c))
                              << std::dec << " fg " << describe(got.foreground) << " bg "
                              << describe(got.background) << (got.reverse ? " reverse" : "");
                // Stopping at the first difference keeps one wrong move from reporting up to 2000
                // cells.
                return;
            }
        }
    }
    EXPECT_EQ(vt.cursor_visible(), cursor_visible) << where;
    if (cursor_visible) {
        EXPECT_EQ(vt.cursor().row, s.cursor_row()) << where;
        // After a character in column 80 the screen's cursor is in the pending column beyond it,
        // where a terminal has no cell; its cursor then stands in column 80.
        EXPECT_EQ(vt.cursor().col, std::min(s.cursor_column(), 80)) << where;
    }
    // A character written in the last cell can make a terminal scroll, which would move all rows
    // and lose the first one.
    EXPECT_EQ(vt.scrolled_lines(), 0) << where << ": the terminal scrolled";
}

void fresh(TextScreen& s) {
    s.set_color(15, 0);
    s.clear_screen();
}

void dipole_banner(TextScreen& s) {
    fresh(s);
    s.print_line("");
    s.set_color(15, 4);
    s.print_line("  * * * * * * * * * * * LOADED DIPOLE ANTENNA PROGRAM * * * * * * * * * * * *");
    s.set_color(15, 1);
    s.print_line("          <------------------------- A -------------------------->             ");
    s.print_line("          \xC4\xC4\xC4\xC4\xC4-|////|\xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4|////|\xC4\xC4\xC4\xC4\xB3");
    s.set_color(15, 0);
    s.print_line("");
    s.print_text("LENGTH OF ANTENNA IN FEET (A) ? ");
}

struct Frame {
    // Changes the screen before one call of the renderer. Changes made in the same act are drawn
    // together.
    std::function<void(TextScreen&)> act;
    bool cursor_visible;
};

struct DrawCase {
    const char* name;
    TerminalSize size;
    std::vector<Frame> frames;
    // Fed to the emulator before the first frame, so that the renderer cannot count on a blank
    // terminal, default colours or a full scrolling region.
    std::string left_over = "";  // what an earlier program left on the terminal
};

// Fills a row exactly and leaves the cursor in the pending column. The change from 'a' to 'b' in
// the middle shows a row that has been shifted.
const std::string line80 = std::string(40, 'a') + std::string(40, 'b');

const DrawCase draw_cases[] = {
    {"dipole banner, then the entry typed with the cursor shown", {25, 80},
     {{dipole_banner, true},
      {[](TextScreen& s) { s.put_char('5'); }, true},
      {[](TextScreen& s) { s.put_char('0'); }, true},
      {[](TextScreen& s) { s.end_line(); }, false}}},
    {"scrolling the region thirty lines in changing colours", {25, 80},
     {{[](TextScreen& s) {
           fresh(s);
           s.toggle_key_labels();
           // Each line differs from its neighbours in length (40 to 69), letter and background (0
           // to 6), so a row that was scrolled wrongly cannot pass for the right one.
           for (int i = 0; i < 30; ++i) {
               s.set_color(15, i % 7);
               s.print_line(std::string(static_cast<std::size_t>(i + 40), static_cast<char>('A' + i % 26)));
           }
       },
       false},
      {[](TextScreen& s) {
           for (int i = 0; i < 3; ++i) s.print_line("");
       },
       false}}},
    {"key labels on and off at 80x25", {25, 80},
     {{[](TextScreen& s) { fresh(s); s.toggle_key_labels(); }, false},
      {[](TextScreen& s) { s.set_color(15, 5); s.toggle_key_labels(); }, false}}},
    {"80x24 shows rows 1 to 24 and never scrolls", {24, 80},
     {{[](TextScreen& s) {
           fresh(s);
           s.toggle_key_labels();
           s.set_color(15, 6);
           for (int i = 0; i < 24; ++i) s.print_text(line80);
       },
       false},
      {[](TextScreen& s) { s.put_char('Z'); }, true}}},
    {"last cell of the last row at 80x25", {25, 80},
     {{[](TextScreen& s) {
           fresh(s);
           s.set_color(15, 4);
           s.toggle_key_labels();
           // From row 1, 23 line ends lead to row 24, which the 80 characters then fill up to its
           // last column.
           for (int i = 0; i < 23; ++i) s.end_line();
           s.print_text(line80);
       },
       false}}},
    {"every code page 437 byte", {25, 80},
     {{[](TextScreen& s) {
           fresh(s);
           for (int b = 0; b < 256; ++b) {
               // The background has three bits, so b / 16 is taken modulo 8: byte 156 is drawn in
               // 12 on 1. The 256 bytes go through the 128 pairs of colours twice.
               s.set_color(b % 16, (b / 16) % 8);
               s.put_char(static_cast<std::uint8_t>(b));
           }
       },
       false},
      {[](TextScreen& s) {
           s.move_cursor(1, 1);
           // Going backwards gives each of the 256 cells another byte than it had: the cell that
           // held b now gets 255 - b, so the second frame has to replace them all.
           for (int b = 255; b >= 0; --b) s.put_char(static_cast<std::uint8_t>(b));
       },
       false}}},
    {"cursor in the pending column shows in column 80", {25, 80},
     {{[](TextScreen& s) { fresh(s); s.print_text(line80); }, true},
      {[](TextScreen& s) { s.put_char('c'); }, true}}},
    {"a larger terminal keeps the screen at the top-left", {40, 132},
     {{dipole_banner, true}, {[](TextScreen& s) { s.clear_screen(); }, false}}},
    {"colours, a scrolling region and a wrapped line left by another program", {25, 80},
     {{dipole_banner, true}},
     "\x1b[44;31mleft\x1b[5;10r\x1b[?7h\x1b[10;1H" + std::string(85, 'w')},
};

bool erases_characters(const std::string& bytes) {
    static const std::regex ech("\x1b\\[[0-9]*X");
    return std::regex_search(bytes, ech);
}

struct StyleCase {
    const char* name;
    ColorMode mode;
    // On a terminal without bce an erase leaves the default background instead of the current one,
    // so coloured blanks have to be written out. The draw test then accepts no ECH in the output.
    bool erase_blanks;
};

const StyleCase style_cases[] = {
    {"16 colours", ColorMode::ansi16, true},
    {"256 colours", ColorMode::palette256, true},
    {"24-bit colour", ColorMode::truecolor, true},
    {"no colour", ColorMode::monochrome, true},
    {"16 colours, blanks written (no bce)", ColorMode::ansi16, false},
};

TEST(RendererDraw, TerminalShowsTheScreenAfterEveryFrame) {
    for (const StyleCase& style : style_cases) {
        const ColorMode mode = style.mode;
        for (const DrawCase& c : draw_cases) {
            SCOPED_TRACE(std::string(style.name) + ": " + c.name);
            TextScreen screen;
            // The renderer keeps its picture of the terminal from frame to frame. It must stay
            // with the same emulator through a case, and all its output must be fed, or the two
            // would no longer agree.
            Renderer renderer(DrawingStyle{mode, style.erase_blanks, {}}, c.size);
            VtermScreen vt(c.size.rows, c.size.columns);
            vt.feed(c.left_over);
            int n = 0;
            for (const Frame& f : c.frames) {
                f.act(screen);
                std::string out;
                renderer.frame(screen, f.cursor_visible, out);
                vt.feed(out);
                EXPECT_FALSE(!style.erase_blanks && erases_characters(out)) << "an erase (ECH) was sent";
                expect_terminal_shows(vt, screen, renderer.shown_rows(), mode, f.cursor_visible,
                                      "mode " + std::to_string(static_cast<int>(mode)) + " frame " +
                                          std::to_string(++n));
            }
            // Beyond column 80 and below row 25 there is nothing of the screen, so the first
            // frame's clearing must have left blanks there.
            if (c.size.columns > 80) {
                for (int col = 81; col <= c.size.columns; ++col) EXPECT_EQ(vt.glyph(1, col), U' ');
                EXPECT_EQ(vt.glyph(c.size.rows, 1), U' ');
            }
        }
    }
}

// Every bit of the frame, as text: control bytes other than ESC, CR and LF must never appear.
bool only_allowed_controls(const std::string& bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char ch) {
        // Where char is signed, the UTF-8 bytes of the box glyphs are negative and would count as
        // being below 0x20; as unsigned values they are above 0x7F.
        const auto b = static_cast<unsigned char>(ch);
        return (b < 0x20 && b != 0x1B && b != '\r' && b != '\n') || b == 0x7F;
    });
}

int sgr_sequences(const std::string& bytes) {
    int n = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
        // Skips the digits and semicolons to find the final byte. "\x1b[44m" counts, "\x1b[15C" is
        // a cursor move and does not, and "\x1b[?25l" stops at the question mark.
        std::size_t j = i + 2;
        while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) ++j;
        if (j < bytes.size() && bytes[j] == 'm') ++n;
    }
    return n;
}

TEST(RendererBytes, FullDrawSendsOneColourChangePerRunAndNoRawControls) {
    TextScreen screen;
    dipole_banner(screen);
    // These include the 32 codes below 0x20 and 0x7F, which would act on the terminal if they were
    // sent as they are instead of as glyphs.
    for (int b = 0; b < 256; ++b) screen.put_char(static_cast<std::uint8_t>(b));
    Renderer renderer(ColorMode::ansi16);
    std::string out;
    renderer.frame(screen, false, out);

    int runs = 0;
    // Empty at first, so that the first cell opens a run. It is kept across row ends, because a
    // colour stays in force when the next row begins in the same one.
    std::optional<std::uint8_t> last;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            if (screen.cell(r, c).attr != last) {
                ++runs;
                last = screen.cell(r, c).attr;
            }
    EXPECT_EQ(sgr_sequences(out), runs + 1);  // and the reset before clearing
    EXPECT_TRUE(only_allowed_controls(out));
    // Searching backwards from position 0 finds the text only at the very start. The sequence
    // resets colours, scrolling region and wrapping before it goes home and clears, since a clear
    // uses the colour in force.
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[r\x1b[?7l\x1b[H\x1b[2J", 0), 0U) << "a first frame clears the terminal";
}

// With 16 colours the coil screen's results stand on brown as the terminal's
// answers allow: the emulator shows the cube's brown behind white, or black
// text on ANSI 3, and the rows after it white on black again.
TEST(RendererDraw, BrownAsTheTerminalsAnswersAllow) {
    using Form = testing::CellColor::Form;
    struct Case {
        const char* name;
        BrownShown brown;
        int text_index;        // the emulator's colour index of the text on brown
        int background_index;  // and of brown
    };
    const Case cases[] = {
        {"nothing known: black on ANSI 3", {false, 0}, 0, 3},
        {"the cube's brown behind white", {true, std::nullopt}, 15, 130},
        {"white on a dark ANSI 3", {false, std::nullopt}, 15, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextScreen screen;
        fresh(screen);
        screen.set_color(15, 6);
        screen.print_line("THE LENGTH OF WIRE REQUIRED IS ...  136.35 INCHES");
        screen.set_color(15, 0);
        screen.print_line("CHOOSE");
        Renderer renderer(ColorMode::ansi16);
        // Told before the first frame, so that the brown row is drawn only once and in the right
        // way. The second row, white on black, then shows whether the text colour is put back
        // after black on ANSI 3.
        renderer.show_brown_as(c.brown);
        std::string out;
        renderer.frame(screen, false, out);
        VtermScreen vt(25, 80);
        vt.feed(out);
        const testing::Cell on_brown = vt.cell(1, 1), after = vt.cell(2, 1);
        EXPECT_EQ(on_brown.foreground.form, Form::indexed);
        EXPECT_EQ(on_brown.foreground.index, c.text_index);
        EXPECT_EQ(on_brown.background.index, c.background_index);
        EXPECT_EQ(after.foreground.index, 15) << "white again after the brown rows";
        EXPECT_EQ(after.background.index, 0);
    }
}

// A bar of blanks is erased in its colour rather than written out, and the
// emulator shows it coloured across; a blank whose foreground alone changes
// is not sent again, as nothing of it shows.
TEST(RendererBytes, RunsOfBlanksAreErasedAndBlankForegroundsAreNotSent) {
    TextScreen screen;
    fresh(screen);
    screen.set_color(15, 1);
    screen.print_line(std::string(80, ' '));
    Renderer renderer(ColorMode::ansi16);
    VtermScreen vt(25, 80);
    std::string out;
    renderer.frame(screen, false, out);
    vt.feed(out);
    EXPECT_NE(out.find("\x1b[80X"), std::string::npos);
    EXPECT_LT(out.size(), 400U) << "25 rows of blanks cost a few bytes a row, not 80";
    expect_terminal_shows(vt, screen, 25, ColorMode::ansi16, false, "bar");

    // The cell goes from a blank in 15 on 1 to a blank in 7 on 1, which looks the same. The cursor
    // is hidden, so its new position needs no bytes either and the frame is empty.
    screen.move_cursor(1, 1);
    screen.set_color(7, 1);
    screen.put_char(' ');
    out.clear();
    renderer.frame(screen, false, out);
    EXPECT_EQ(out, "");
}

TEST(RendererBytes, UnchangedScreenSendsNothing) {
    TextScreen screen;
    dipole_banner(screen);
    Renderer renderer(ColorMode::truecolor);
    std::string first;
    renderer.frame(screen, true, first);
    std::string again;
    // Neither the screen nor the cursor's visibility has changed since the first frame, so not
    // even a cursor move is due.
    renderer.frame(screen, true, again);
    EXPECT_EQ(again, "");
}

struct EchoCase {
    const char* name;
    std::function<void(TextScreen&)> change;
    bool cursor_visible;
    std::string expected;
};

// Each change starts from "A? " on row 3 with the cursor shown in column 4. Moving to column 10 is
// therefore six columns forward, "\x1b[6C", and a move of one column leaves the count out. Going
// back names the column itself, "\x1b[2G". Where cells are written, the cursor is hidden first and
// shown again only if the frame asks for it.
const EchoCase echo_cases[] = {
    {"a typed character at the cursor: the glyph alone, cursor hidden meanwhile",
     [](TextScreen& s) { s.put_char('7'); }, true, "\x1b[?25l" "7" "\x1b[?25h"},
    {"a box glyph is UTF-8", [](TextScreen& s) { s.put_char(0xC4); }, true, "\x1b[?25l\xE2\x94\x80\x1b[?25h"},
    {"cursor moved forward along the row", [](TextScreen& s) { s.move_cursor(3, 10); }, true, "\x1b[6C"},
    {"cursor moved back along the row", [](TextScreen& s) { s.move_cursor(3, 2); }, true, "\x1b[2G"},
    {"cursor moved one column", [](TextScreen& s) { s.move_cursor(3, 5); }, true, "\x1b[C"},
    {"cursor to another row", [](TextScreen& s) { s.move_cursor(7, 1); }, true, "\x1b[7H"},
    {"cursor hidden when the entry is done", [](TextScreen&) {}, false, "\x1b[?25l"},
    {"colour change of one cell: only the background part",
     [](TextScreen& s) { s.set_color(15, 4); s.put_char('x'); }, true, "\x1b[?25l\x1b[41mx\x1b[?25h"},
    {"a short gap on the row: its unchanged blanks written again, shorter than a move",
     [](TextScreen& s) {
         // The 'a' in column 4 leaves the cursor in column 5, and 'b' belongs in column 8: three
         // blanks take three bytes, the move "\x1b[3C" would take four.
         s.put_char('a');
         s.move_cursor(3, 8);
         s.put_char('b');
     },
     false, "\x1b[?25la   b"},
    {"a long gap on the row: a forward move",
     [](TextScreen& s) {
         // Here the gap is from column 5 to column 20: the move takes five bytes, the blanks would
         // take fifteen.
         s.put_char('a');
         s.move_cursor(3, 20);
         s.put_char('b');
     },
     false, "\x1b[?25la\x1b[15Cb"},
    {"a gap in a colour not in force: a move rather than a colour change",
     [](TextScreen& s) {
         // Column 3 holds a blank on black while blue is in force after 'y'. Writing it would need
         // the colour change first, so it is stepped over.
         s.move_cursor(3, 1);
         s.put_char('X');
         s.set_color(15, 1);
         s.put_char('y');
         s.set_color(15, 0);
         s.move_cursor(3, 4);
         s.print_text("ab");
     },
     false, "\x1b[?25l\rX\x1b[44my\x1b[C\x1b[40mab"},
};

TEST(RendererBytes, SmallChangesSendLittle) {
    for (const EchoCase& c : echo_cases) {
        SCOPED_TRACE(c.name);
        TextScreen screen;
        fresh(screen);
        screen.end_line();
        screen.end_line();
        screen.print_text("A? ");
        Renderer renderer(ColorMode::ansi16);
        std::string first;
        // Brings the renderer up to date with the prompt. These bytes are put aside, and the
        // second frame holds only the change.
        renderer.frame(screen, true, first);
        c.change(screen);
        std::string out;
        renderer.frame(screen, c.cursor_visible, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(RendererSize, TooSmallShowsANoticeOnceThenRedrawsWhenItFits) {
    TextScreen screen;
    dipole_banner(screen);
    Renderer renderer(ColorMode::ansi16, {25, 80});
    VtermScreen vt(25, 80);
    std::string out;
    renderer.frame(screen, false, out);
    vt.feed(out);

    // The renderer and the emulator are resized together; the renderer takes its size from this
    // call and does not ask the terminal.
    renderer.resize({20, 60});
    vt.resize(20, 60);
    out.clear();
    renderer.frame(screen, false, out);
    vt.feed(out);
    EXPECT_EQ(renderer.shown_rows(), 0);
    const std::u32string first_row = vt.row_glyphs(1);
    EXPECT_EQ(first_row.substr(0, 40), U"dipcalc needs a window of at least 80x24");
    EXPECT_EQ(vt.glyph(3, 1), U' ') << "nothing of the screen is left";

    // The screen may change while the notice stands. Nothing of it is sent now, but the full draw
    // after the window has grown must include this line.
    screen.print_line("more");
    out.clear();
    renderer.frame(screen, false, out);
    EXPECT_EQ(out, "") << "the notice is not sent again";

    // 24 by 80 is the smallest size that shows the screen. The notice has to go, so the terminal
    // is cleared and drawn from nothing rather than from the differences.
    renderer.resize({24, 80});
    vt.resize(24, 80);
    out.clear();
    renderer.frame(screen, false, out);
    vt.feed(out);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    expect_terminal_shows(vt, screen, 24, ColorMode::ansi16, false, "after the window grew");
}

TEST(RendererSize, ResizeRedrawsEverything) {
    TextScreen screen;
    dipole_banner(screen);
    Renderer renderer(ColorMode::ansi16, {25, 80});
    std::string out;
    renderer.frame(screen, false, out);
    renderer.resize({30, 100});
    // A new emulator with foreign text stands for a terminal whose contents are unknown after a
    // resize. Sending only the differences would leave that text in place.
    VtermScreen vt(30, 100);
    vt.feed("garbage left by someone else");
    out.clear();
    renderer.frame(screen, false, out);
    vt.feed(out);
    expect_terminal_shows(vt, screen, 25, ColorMode::ansi16, false, "after the resize");
    EXPECT_EQ(vt.row_glyphs(26), std::u32string(100, U' '));
}

struct ParkCase {
    const char* name;
    std::function<void(TextScreen&)> draw;
    int row;  // where "*Break*" must start on the terminal
    int column;
};

// "A? 12" takes five columns, so the plain text starts in column 6. A full row of 80 leaves the
// cursor pending, and the text starts on row 2.
const ParkCase park_cases[] = {
    {"mid-row: right at the cursor", [](TextScreen& s) { s.print_text("A? 12"); }, 1, 6},
    {"pending column: the terminal wraps first", [](TextScreen& s) { s.print_text(line80); }, 2, 1},
    {"column 1 of a fresh row", [](TextScreen& s) { s.print_line("x"); }, 2, 1},
};

TEST(RendererPark, PlainOutputContinuesAtTheScreensCursor) {
    for (const ParkCase& c : park_cases) {
        SCOPED_TRACE(c.name);
        TextScreen screen;
        fresh(screen);
        screen.set_color(15, 1);
        c.draw(screen);
        Renderer renderer(ColorMode::ansi16, {25, 80});
        VtermScreen vt(25, 80);
        std::string out;
        renderer.frame(screen, false, out);
        // Parking starts from where the last frame left the terminal, so it has to follow that
        // frame in the same output.
        renderer.park(screen, out);
        out += "*Break*";
        vt.feed(out);
        EXPECT_EQ(vt.row_glyphs(c.row).substr(static_cast<std::size_t>(c.column - 1), 7), U"*Break*");
        const testing::Cell first = vt.cell(c.row, c.column);
        EXPECT_TRUE(colour_is(first.foreground, ColorMode::ansi16, 15) && colour_is(first.background, ColorMode::ansi16, 1))
            << "plain output is in the screen's colours: " << describe(first.foreground) << " on "
            << describe(first.background);
        // The frame before hid the cursor; plain output needs it visible again.
        EXPECT_TRUE(vt.cursor_visible());
        // The first frame turns wrapping off, and text written in column 80 would then overwrite
        // the cell there. The 'b' of the full row must still be in place after "*Break*".
        EXPECT_EQ(vt.glyph(1, 80), cp437_to_unicode(screen.cell(1, 80).ch)) << "column 80 kept";
    }
}

}  // namespace
}  // namespace dipcalc

namespace dipcalc {
namespace {

// A window too narrow for the notice on one row still shows all of it,
// broken at blanks, and never scrolls the window.
TEST(RendererSize, NoticeWrapsInANarrowWindow) {
    struct Case { int rows, columns; std::vector<std::u32string> expected; };
    // In 30 columns the first line is 28 characters long and "least" no longer fits, so it moves
    // down whole. The size in brackets is the window's own, columns first. With two rows of 20
    // columns only the first two lines have a place, and the rest is left out rather than scrolled
    // in.
    const Case cases[] = {
        {10, 30, {U"dipcalc needs a window of at", U"least 80x24 (this one is", U"30x10)"}},
        {2, 20, {U"dipcalc needs a", U"window of at least"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        TextScreen screen;
        Renderer renderer(ColorMode::ansi16, {c.rows, c.columns});
        VtermScreen vt(c.rows, c.columns);
        std::string out;
        renderer.frame(screen, false, out);
        vt.feed(out);
        for (std::size_t r = 0; r < c.expected.size(); ++r) {
            std::u32string row = vt.row_glyphs(static_cast<int>(r) + 1);
            while (!row.empty() && row.back() == U' ') row.pop_back();
            EXPECT_EQ(row, c.expected[r]);
        }
    }
}

}  // namespace
}  // namespace dipcalc
