/*
 * Checks which bytes a CP437 screen character becomes for a given locale character set and
 * terminal description. A table sends single bytes through four encodings, a second test follows
 * the alternate-set flag across a run of bytes, and the last renders a whole screen and reads it
 * back through a terminal emulator. The caller owns that flag: append may leave the alternate set
 * on, so leave_alternate has to follow the last byte.
 */
#include "terminal/output/glyph_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "posix/terminfo.h"
#include "terminal/output/renderer.h"
#include "support/vterm_screen.h"

namespace dipcalc {
namespace {

// A Latin-1 byte from 0xA0 up equals its code point, so b serves as index and value; below 0xA0
// the set stays as ascii() made it.
CharacterSet latin1() {
    CharacterSet set = CharacterSet::ascii();
    for (char32_t b = 0xA0; b <= 0xFF; ++b) set.characters[b] = b;
    return set;
}

// The expected strings include the switching: for 0xC4 xterm gets Esc ( 0, q, Esc ( B, and screen
// gets SO, q, SI. A literal is split where a hex digit follows an escape, as \x would take that
// digit in.
struct GlyphCase {
    const char* name;
    std::uint8_t byte;
    std::string utf8, latin1_xterm, ascii_screen, ascii_undescribed;
};

// The glyphs as each locale and terminal get them; the alternate character
// set is switched off again after each one here.
const GlyphCase glyph_cases[] = {
    {"letter", 'A', "A", "A", "A", "A"},
    {"horizontal line", 0xC4, "\xe2\x94\x80", "\x1b(0q\x1b(B", "\x0eq\x0f", "-"},
    {"vertical line", 0xB3, "\xe2\x94\x82", "\x1b(0x\x1b(B", "\x0ex\x0f", "|"},
    {"corner", 0xDA, "\xe2\x94\x8c", "\x1b(0l\x1b(B", "\x0el\x0f", "+"},
    {"double cross", 0xCE, "\xe2\x95\xac", "\x1b(0n\x1b(B", "\x0en\x0f", "+"},
    {"full block: xterm's acsc lacks it", 0xDB, "\xe2\x96\x88", "#", "\x0e" "0\x0f", "#"},
    {"e acute: Latin-1 has it", 0x82, "\xc3\xa9", "\xe9", "?", "?"},
    {"degree: Latin-1 has it, ACS too", 0xF8, "\xc2\xb0", "\xb0", "\x0e" "f\x0f", "?"},
    {"greek alpha: nobody has it", 0xE0, "\xce\xb1", "?", "?", "?"},
    {"a control byte's glyph", 0x01, "\xe2\x98\xba", "?", "?", "?"},
    {"no-break space", 0xFF, "\xc2\xa0", "\xa0", " ", " "},
};

// Starts and ends with the alternate set off, so a result stands alone and can be compared whole.
std::string encoded(const GlyphEncoding& glyphs, std::uint8_t byte) {
    std::string out;
    bool alternate = false;
    glyphs.append(out, byte, alternate);
    glyphs.leave_alternate(out, alternate);
    return out;
}

TEST(GlyphEncoding, PerLocaleAndTerminal) {
    const GlyphEncoding utf8;
    const GlyphEncoding latin1_xterm(latin1(), read_terminfo("xterm"));
    const GlyphEncoding ascii_screen(CharacterSet::ascii(), read_terminfo("screen"));
    const GlyphEncoding ascii_undescribed(CharacterSet::ascii(), TerminalCapabilities{});
    for (const GlyphCase& c : glyph_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoded(utf8, c.byte), c.utf8);
        EXPECT_EQ(encoded(latin1_xterm, c.byte), c.latin1_xterm);
        EXPECT_EQ(encoded(ascii_screen, c.byte), c.ascii_screen);
        EXPECT_EQ(encoded(ascii_undescribed, c.byte), c.ascii_undescribed);
    }
    EXPECT_EQ(ascii_screen.preparation(), "\x1b(B\x1b)0") << "SO and SI need G1 made the line-drawing set";
    EXPECT_EQ(utf8.preparation(), "");
    EXPECT_EQ(ascii_undescribed.preparation(), "");
}

TEST(GlyphEncoding, AlternateSetSwitchedOnlyAtChanges) {
    const GlyphEncoding glyphs(CharacterSet::ascii(), read_terminfo("xterm"));
    std::string out;
    bool alternate = false;
    // The letter q (0x71) stands between line glyphs because xterm's horizontal line is also sent
    // as q: only the switch tells them apart, and a missed one would turn text into a line.
    for (const int b : {0x41, 0xC4, 0xC4, 0xB3, 0x71, 0xC4}) glyphs.append(out, static_cast<std::uint8_t>(b), alternate);
    EXPECT_TRUE(alternate);
    glyphs.leave_alternate(out, alternate);
    EXPECT_EQ(out, "A\x1b(0qqx\x1b(Bq\x1b(0q\x1b(B");
    EXPECT_FALSE(alternate);
}

// Row 1 puts a horizontal line at column 11, a plain minus at 16 and a vertical line at 43. Row 2
// holds six characters, so the cursor ends at column 7.
void dipole_banner(TextScreen& s) {
    s.set_color(15, 0);
    s.clear_screen();
    s.set_color(15, 1);
    s.print_line("          \xC4\xC4\xC4\xC4\xC4-|////|\xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4|////|\xC4\xC4\xC4\xC4\xB3");
    s.set_color(15, 0);
    s.print_text("\x82t\xE9 ? ");
}

// A terminal in a Latin-1 or ASCII locale, through libvterm: the lines are
// drawn with the alternate character set, no byte above 127 that the locale
// lacks is written, and the set is off again when the frame ends.
TEST(GlyphEncoding, RendererDrawsLinesThroughTheAlternateSet) {
    for (const char* term : {"xterm", "screen", "vt100"}) {
        for (const bool has_latin1 : {true, false}) {
            SCOPED_TRACE(std::string(term) + (has_latin1 ? " in Latin-1" : " in ASCII"));
            const CharacterSet set = has_latin1 ? latin1() : CharacterSet::ascii();
            TextScreen screen;
            dipole_banner(screen);
            Renderer renderer(drawing_style_for(read_terminfo(term), ColorMode::ansi16, set), {25, 80});
            testing::VtermScreen vt(25, 80, false);
            std::string out;
            renderer.frame(screen, true, out);
            renderer.park(screen, out);
            out += "q";  // plain output after the screen
            vt.feed(out);
            for (const char ch : out)
                EXPECT_TRUE(static_cast<unsigned char>(ch) < 0x80 || (has_latin1 && static_cast<unsigned char>(ch) >= 0xA0))
                    << "byte " << static_cast<int>(static_cast<unsigned char>(ch));
            EXPECT_EQ(vt.glyph(1, 11), U'\u2500');
            EXPECT_EQ(vt.glyph(1, 16), U'-');
            EXPECT_EQ(vt.glyph(1, 43), U'\u2502');
            // (libvterm takes bytes above 127 as its G1 set, not as Latin-1: the byte itself is checked.)
            EXPECT_EQ(out.find('\xe9') != std::string::npos, has_latin1) << "e acute as its Latin-1 byte";
            EXPECT_EQ(vt.glyph(2, 2), U't');
            EXPECT_EQ(vt.glyph(2, 3), U'?') << "CP437 0xE9 is theta, which Latin-1 lacks";
            // With the alternate set still on, this q would show as a horizontal line.
            EXPECT_EQ(vt.glyph(2, 7), U'q') << "the alternate set was left on";
        }
    }
}

}  // namespace
}  // namespace dipcalc
