/*
 * Checks how screen operations turn into a plain text transcript. The writer listens to a text
 * screen and appends to a string, and each table row compares that string with the expected one.
 * Blanks are held back until something follows them in the row, which is how trailing ones vanish.
 * Text from outside the screen goes straight to the writer through write_plain(). The second table
 * repeats the idea with CR LF as the line end.
 */
#include "terminal/output/transcript_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dipcalc {
namespace {

struct TranscriptCase {
    const char* name;
    // Gets the writer too, for the calls that do not pass through the screen: write_plain(),
    // write_held_blanks() and finish().
    std::function<void(TextScreen&, TranscriptWriter&)> act;
    std::string expected;
};

const std::string line80(80, 'x');

// What the writer makes of the case's screen operations.
std::string transcript_of(const TranscriptCase& c, std::string_view line_end) {
    std::string out;
    TranscriptWriter writer(out, line_end);
    // Declared after the writer and so destroyed before it: the screen never outlives the listener
    // it points to.
    TextScreen screen;
    screen.set_listener(&writer);
    // No finish() follows, so a row still open stays without its line end unless the case finishes
    // it itself.
    c.act(screen, writer);
    return out;
}

const TranscriptCase cases[] = {
    {"clear is a form feed, an empty line a bare line end",
     [](TextScreen& s, TranscriptWriter&) { s.clear_screen(); s.print_line(""); s.print_line("AB"); },
     "\f\nAB\n"},
    {"trailing blanks of a row are dropped, inner blanks kept",
     [](TextScreen& s, TranscriptWriter&) { s.print_line("  A  B   "); s.print_line(std::string(79, ' ')); },
     "  A  B\n\n"},
    {"a wrap at the right margin is a line end",
     [](TextScreen& s, TranscriptWriter&) { s.print_text(line80); s.print_text("y"); s.end_line(); },
     line80 + "\ny\n"},
    {"an 80-character line takes one line, no empty line after it",
     [](TextScreen& s, TranscriptWriter&) { s.print_line(line80); s.print_line("z"); },
     line80 + "\nz\n"},
    {"tab_to past the cursor ends the line first; its blanks are trailing",
     [](TextScreen& s, TranscriptWriter&) { s.print_text(std::string(50, 'a')); s.tab_to(38); s.print_line("?"); },
     std::string(50, 'a') + "\n" + std::string(37, ' ') + "?\n"},
    {"box glyphs as UTF-8, colours leave no trace",
     [](TextScreen& s, TranscriptWriter&) { s.set_color(15, 4); s.print_line("\xC4\xB3"); },
     "\xE2\x94\x80\xE2\x94\x82\n"},
    {"the key-label line is not written",
     [](TextScreen& s, TranscriptWriter&) { s.toggle_key_labels(); s.clear_screen(); s.print_line("a"); },
     "\fa\n"},
    {"a clear with an open row ends that row first",
     [](TextScreen& s, TranscriptWriter&) { s.print_text("menu? 4"); s.clear_screen(); },
     "menu? 4\n\f"},
    {"a clear after blanks alone adds no empty line",
     [](TextScreen& s, TranscriptWriter&) { s.print_text("   "); s.clear_screen(); },
     "\f"},
    {"an entry's echo arrives as the finished line",
     [](TextScreen& s, TranscriptWriter&) {
         s.print_text("A? ");
         // Typed as 5, x, backspace, 0. None of these keys reaches the transcript, nor does the
         // edited state "5x"; only the accepted "50" does.
         for (const char c : std::string_view("5x\b0")) s.edit_char(static_cast<std::uint8_t>(c));
         s.entry_edited({4, "5x"});
         s.entry_accepted({4, "50"});
         s.end_line();
     },
     "A? 50\n"},
    {"the report: its CR LF pairs are line ends",
     [](TextScreen& s, TranscriptWriter& t) { s.print_line("? 40000"); t.write_plain("\r\nOverflow\r\n"); },
     "? 40000\n\nOverflow\n"},
    {"*Break* right after the typed text, blanks before it kept, row finished at the end",
     [](TextScreen& s, TranscriptWriter& t) { s.print_text("A? 12  "); t.write_plain("*Break*"); t.finish(); },
     "A? 12  *Break*\n"},
    {"finishing a closed transcript adds nothing",
     [](TextScreen& s, TranscriptWriter& t) { s.print_line("bye"); t.finish(); t.finish(); },
     "bye\n"},
};

TEST(TranscriptWriter, ScreenOperationsBecomePlainText) {
    for (const TranscriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(transcript_of(c, "\n"), c.expected);
    }
}

// On a terminal in raw mode the writer ends lines with CR LF itself.
const TranscriptCase raw_terminal_cases[] = {
    {"line ends, wraps and the report's line ends are CR LF",
     [](TextScreen& s, TranscriptWriter& t) {
         // The 80 characters fill the row, so the "y" below causes a wrap and the first CR LF. The
         // second comes from print_line(), and the report's own leading pair then gives the empty
         // line.
         s.print_text(line80);
         s.print_line("y");
         t.write_plain("\r\nOverflow\r\n");
     },
     line80 + "\r\ny\r\n\r\nOverflow\r\n"},
    {"a clear is a form feed after the open row's line end",
     [](TextScreen& s, TranscriptWriter&) { s.print_text("menu? 4"); s.clear_screen(); },
     "menu? 4\r\n\f"},
    {"blanks held back are written when asked, and the row then counts as begun",
     [](TextScreen& s, TranscriptWriter& t) {
         // Three blanks alone would normally be dropped. The first write_held_blanks() puts them
         // out, the second finds none left, and finish() ends the row because it now counts as
         // begun.
         s.print_text("   ");
         t.write_held_blanks();
         t.write_held_blanks();
         t.finish();
     },
     "   \r\n"},
};

TEST(TranscriptWriter, OnARawTerminalLinesEndInCrLf) {
    for (const TranscriptCase& c : raw_terminal_cases) {
        SCOPED_TRACE(c.name);
        // Only the line end handed to the writer differs from the test above; the cases write the
        // report with the same CR LF pairs in both tables.
        EXPECT_EQ(transcript_of(c, "\r\n"), c.expected);
    }
}

}  // namespace
}  // namespace dipcalc
