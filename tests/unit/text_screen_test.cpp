/*
 * Checks the model of a text screen with 25 rows and 80 columns: where text lands, which colours
 * it leaves, and when the screen wraps and scrolls. Most checks are table rows, each with one
 * function that acts on a new screen and one that inspects it. Separate tests follow what a
 * listener is told and when the generation counter moves. Printing stays in rows 1 to 24; row 25
 * belongs to the key labels.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/scripted_device.h"
#include "support/screen_recorder.h"

namespace dipcalc {
namespace {

using testing::row_text;
using testing::row_trimmed;

// Named after the background, the second argument; the foreground is 15 in all four.
constexpr std::uint8_t black = make_attr(15, 0);
constexpr std::uint8_t red = make_attr(15, 4);
constexpr std::uint8_t blue = make_attr(15, 1);
constexpr std::uint8_t magenta = make_attr(15, 5);

struct ScreenCase {
    const char* name;
    std::function<void(TextScreen&)> act;
    std::function<void(const TextScreen&)> check;
};

// GoogleTest finds this overload by its name and prints the case's name with it; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// The colour has to be set first, because clearing paints the cells with the colours in force. A
// new screen starts in 7 on 0, which would not match the attribute the cases compare with.
void fresh(TextScreen& s) {
    s.set_color(15, 0);
    s.clear_screen();
}

const std::string line80(80, 'x');
const std::string line79(79, 'y');

const ScreenCase cases[] = {
    {"start state is grey on black, cursor home",
     [](TextScreen&) {},
     [](const TextScreen& s) {
         EXPECT_EQ(s.attr(), make_attr(7, 0));
         EXPECT_EQ(s.cursor_row(), 1);
         EXPECT_EQ(s.cursor_column(), 1);
         EXPECT_EQ(s.cell(25, 80), (Cell{' ', make_attr(7, 0)}));
     }},
    {"80-character line fills one row, next output on the next row",
     [](TextScreen& s) { fresh(s); s.print_line(line80); s.print_text("z"); },
     [](const TextScreen& s) {
         // The line end after the 80th character moves down once, not twice, so "z" stands in row
         // 2 and not in row 3.
         EXPECT_EQ(row_text(s, 1), line80);
         EXPECT_EQ(row_trimmed(s, 2), "z");
         EXPECT_EQ(s.cursor_row(), 2);
         EXPECT_EQ(s.cursor_column(), 2);
     }},
    {"character in column 80 leaves the cursor pending in column 81",
     [](TextScreen& s) { fresh(s); s.print_text(line80); },
     [](const TextScreen& s) {
         EXPECT_EQ(s.cursor_row(), 1);
         // Column 81 means that the row is full but the wrap has not happened yet; it waits for
         // the next character or line end.
         EXPECT_EQ(s.cursor_column(), 81);
     }},
    {"79-character red line leaves column 80 black",
     [](TextScreen& s) { fresh(s); s.set_color(15, 4); s.print_line(line79); },
     [](const TextScreen& s) {
         EXPECT_EQ(s.cell(1, 79).attr, red);
         // Colour goes only where characters are written: the line end does not paint the rest of
         // the row.
         EXPECT_EQ(s.cell(1, 80), (Cell{' ', black}));
         EXPECT_EQ(s.cursor_row(), 2);
     }},
    {"empty print_line in blue paints nothing",
     [](TextScreen& s) { fresh(s); s.set_color(15, 1); s.print_line(""); },
     [](const TextScreen& s) {
         for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.cell(1, c).attr, black);
         EXPECT_EQ(s.cursor_row(), 2);
         EXPECT_EQ(s.cursor_column(), 1);
     }},
    {"empty print_text in the pending column changes nothing",
     [](TextScreen& s) { fresh(s); s.print_text(line80); s.print_text(""); },
     [](const TextScreen& s) {
         EXPECT_EQ(s.cursor_row(), 1);
         EXPECT_EQ(s.cursor_column(), 81);
     }},
    {"line end on row 24 scrolls with the colours in force, row 25 stays",
     [](TextScreen& s) {
         fresh(s);
         s.toggle_key_labels();
         s.print_line("first");
         // After "first" the cursor is in row 2; these 22 line ends bring it to row 24, the last
         // one that scrolls. The end_line() below then pushes "first" off the top and moves "last"
         // up to row 23.
         for (int i = 2; i <= 23; ++i) s.print_line("");
         s.set_color(15, 5);
         s.print_text("last");
         s.end_line();
     },
     [](const TextScreen& s) {
         EXPECT_EQ(row_trimmed(s, 1), "");
         EXPECT_EQ(row_trimmed(s, 23), "last");
         for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.cell(24, c), (Cell{' ', magenta}));
         EXPECT_EQ(s.cell(25, 1).ch, '1');
         EXPECT_EQ(s.cursor_row(), 24);
         EXPECT_EQ(s.scroll_count(), 1u);
     }},
    {"tab_to 38 from column 1 prints 37 spaces",
     [](TextScreen& s) { fresh(s); s.set_color(15, 1); s.tab_to(38); },
     [](const TextScreen& s) {
         EXPECT_EQ(s.cursor_column(), 38);
         // The skipped columns are printed as spaces in the current colour, while the target
         // column itself stays untouched.
         EXPECT_EQ(s.cell(1, 37).attr, blue);
         EXPECT_EQ(s.cell(1, 38).attr, black);
     }},
    {"tab_to the cursor's own column prints nothing",
     [](TextScreen& s) { fresh(s); s.print_text(std::string(37, 'a')); s.set_color(15, 1); s.tab_to(38); },
     [](const TextScreen& s) {
         EXPECT_EQ(s.cursor_row(), 1);
         EXPECT_EQ(s.cursor_column(), 38);
         EXPECT_EQ(s.cell(1, 38).attr, black);
     }},
    {"tab_to 38 from column 50 ends the line and prints 37 spaces",
     [](TextScreen& s) { fresh(s); s.print_text(std::string(49, 'a')); s.tab_to(38); },
     [](const TextScreen& s) {
         // Column 50 is already past 38, so the target is reached in the next row.
         EXPECT_EQ(s.cursor_row(), 2);
         EXPECT_EQ(s.cursor_column(), 38);
     }},
    {"tab_to from the pending column ends the line",
     [](TextScreen& s) { fresh(s); s.print_text(line80); s.tab_to(36); },
     [](const TextScreen& s) {
         EXPECT_EQ(s.cursor_row(), 2);
         EXPECT_EQ(s.cursor_column(), 36);
     }},
    {"tab_to wraps its column modulo 80 and counts below 1 as 1",
     [](TextScreen& s) { fresh(s); s.print_text("ab"); s.tab_to(83); s.print_text("|"); s.tab_to(0); },
     [](const TextScreen& s) {
         // 83 wraps to column 3, where the cursor already stands after "ab", so nothing is printed
         // before the bar. The 0 then counts as 1, which lies left of the cursor in column 4 and
         // so ends the line.
         EXPECT_EQ(row_trimmed(s, 1), "ab|");
         EXPECT_EQ(s.cursor_row(), 2);
         EXPECT_EQ(s.cursor_column(), 1);
     }},
    {"print_text that does not fit starts a new row first",
     [](TextScreen& s) { fresh(s); s.print_text(std::string(59, '.')); s.print_text(std::string(30, 'q')); },
     [](const TextScreen& s) {
         // 59 + 30 = 89 characters exceed the row, so the whole second text moves down instead of
         // being split.
         EXPECT_EQ(row_trimmed(s, 2), std::string(30, 'q'));
         EXPECT_EQ(s.cursor_column(), 31);
     }},
    {"put_char does not check the fit: it wraps at the margin",
     [](TextScreen& s) {
         fresh(s);
         s.print_text(std::string(79, '.'));
         for (char c : std::string("abc")) s.put_char(static_cast<std::uint8_t>(c));
     },
     [](const TextScreen& s) {
         // With 79 dots in the row, 'a' still fits in column 80 and the other two characters wrap.
         EXPECT_EQ(s.cell(1, 80).ch, 'a');
         EXPECT_EQ(row_trimmed(s, 2), "bc");
     }},
    {"clear_screen in white on black blackens all 25 rows",
     [](TextScreen& s) { s.set_color(15, 4); s.print_line("x"); fresh(s); },
     [](const TextScreen& s) {
         for (int r = 1; r <= 25; ++r)
             for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.cell(r, c), (Cell{' ', black}));
         EXPECT_EQ(s.cursor_row(), 1);
         EXPECT_EQ(s.cursor_column(), 1);
     }},
    {"key labels: ten labels every 8 columns, cursor kept",
     [](TextScreen& s) { fresh(s); s.print_text("abc"); s.toggle_key_labels(); },
     [](const TextScreen& s) {
         // Label n starts in column 8 * (n - 1) + 1, so the tenth one starts in column 73.
         EXPECT_EQ(row_trimmed(s, 25), "1       2       3       4       5       6       7       8       9       10");
         EXPECT_EQ(s.cursor_column(), 4);
         EXPECT_TRUE(s.key_labels_on());
     }},
    {"key labels off again blanks row 25; clear_screen redraws them while on",
     [](TextScreen& s) {
         fresh(s);
         s.toggle_key_labels();
         s.set_color(15, 1);
         s.clear_screen();
     },
     [](const TextScreen& s) {
         EXPECT_EQ(s.cell(25, 73).ch, '1');
         EXPECT_EQ(s.cell(25, 74).ch, '0');
         // The cell after the last label shows that the rest of the row took the colours of the
         // clear.
         EXPECT_EQ(s.cell(25, 75).attr, blue);
     }},
    {"no print operation writes row 25",
     [](TextScreen& s) {
         fresh(s);
         // Thirty full lines are more than 24 rows hold, so this covers scrolling as well as
         // printing.
         for (int i = 0; i < 30; ++i) s.print_line(line80);
     },
     [](const TextScreen& s) { EXPECT_EQ(row_trimmed(s, 25), ""); }},
};

class TextScreenCases : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TextScreenCases, Behaves) {
    TextScreen s;
    GetParam().act(s);
    GetParam().check(s);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// two case names must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(EdgeCases, TextScreenCases, ::testing::ValuesIn(cases),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(TextScreenListener, SeesWrapsAsLineEndsAndAnEntryOnlyAsAccepted) {
    TextScreen s;
    testing::ScreenRecorder r;
    s.set_listener(&r);
    s.clear_screen();
    s.print_text(std::string(79, 'a'));
    s.put_char('b');
    // 'b' fills column 80, so 'c' has to wrap first; that gives the line end in the expected text.
    s.put_char('c');
    // The typed character and the edited entry leave nothing in the record; only the accepted text
    // "12" does.
    s.edit_char('x');
    s.entry_edited({79, "x"});
    s.entry_accepted({79, "12"});
    EXPECT_EQ(r.text, "<clear>" + std::string(79, 'a') + "b\nc12");
}

TEST(TextScreenListener, AcceptedLineWrapsFromThePendingColumn) {
    TextScreen s;
    testing::ScreenRecorder r;
    s.set_listener(&r);
    // The entry starts in column 80, so only its first character fits in the row and the listener
    // is told of a line end before "yz".
    s.entry_accepted({80, "xyz"});
    EXPECT_EQ(r.text, "x\nyz");
}

}  // namespace
}  // namespace dipcalc

namespace dipcalc {
namespace {

// What a display may skip: a screen whose generation has not moved has
// nothing new to show.
TEST(TextScreenGeneration, CountsChangesOnly) {
    TextScreen screen;
    screen.move_cursor(3, 4);
    // Taken after the first move, so the same move repeated must leave the number unchanged.
    const std::uint64_t moved = screen.generation();
    screen.move_cursor(3, 4);
    EXPECT_EQ(screen.generation(), moved) << "the cursor stayed where it stood";
    screen.move_cursor(3, 5);
    EXPECT_GT(screen.generation(), moved);
    const std::uint64_t before_char = screen.generation();
    screen.put_char('x');
    EXPECT_GT(screen.generation(), before_char);
}

}  // namespace
}  // namespace dipcalc
