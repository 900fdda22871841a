/*
 * Works out at construction what to send for each of the 256 screen bytes, so that writing a glyph
 * is only a table lookup. The table is first filled with UTF-8, then rewritten entry by entry when
 * the character set is another one. Whether the alternate character set is on is kept by the
 * caller, who passes the same flag to each append; a switching sequence goes out only where that
 * flag has to change.
 */
#include "terminal/output/glyph_encoding.h"

#include "console/cp437.h"

namespace dipcalc {

namespace {

// A glyph of the lines and blocks: its VT100 line-drawing character and the
// ASCII character that stands in for it.
struct LineGlyph {
    char32_t ch;
    char line_drawing;
    char stand_in;
};

constexpr LineGlyph line_glyphs[] = {
    {0x2500, 'q', '-'}, {0x2550, 'q', '-'}, {0x2502, 'x', '|'}, {0x2551, 'x', '|'},
    {0x250C, 'l', '+'}, {0x2552, 'l', '+'}, {0x2553, 'l', '+'}, {0x2554, 'l', '+'},
    {0x2510, 'k', '+'}, {0x2555, 'k', '+'}, {0x2556, 'k', '+'}, {0x2557, 'k', '+'},
    {0x2514, 'm', '+'}, {0x2558, 'm', '+'}, {0x2559, 'm', '+'}, {0x255A, 'm', '+'},
    {0x2518, 'j', '+'}, {0x255B, 'j', '+'}, {0x255C, 'j', '+'}, {0x255D, 'j', '+'},
    {0x251C, 't', '+'}, {0x255E, 't', '+'}, {0x255F, 't', '+'}, {0x2560, 't', '+'},
    {0x2524, 'u', '+'}, {0x2561, 'u', '+'}, {0x2562, 'u', '+'}, {0x2563, 'u', '+'},
    {0x252C, 'w', '+'}, {0x2564, 'w', '+'}, {0x2565, 'w', '+'}, {0x2566, 'w', '+'},
    {0x2534, 'v', '+'}, {0x2567, 'v', '+'}, {0x2568, 'v', '+'}, {0x2569, 'v', '+'},
    {0x253C, 'n', '+'}, {0x256A, 'n', '+'}, {0x256B, 'n', '+'}, {0x256C, 'n', '+'},
    {0x2591, 'a', '#'}, {0x2592, 'a', '#'}, {0x2593, 'a', '#'},
    {0x2588, '0', '#'}, {0x2584, '0', '#'}, {0x258C, '0', '#'}, {0x2590, '0', '#'}, {0x2580, '0', '#'},
    {0x25A0, '0', '#'}, {0x00B0, 'f', '?'}, {0x00B1, 'g', '?'}, {0x00B7, '~', '.'}, {0x2219, '~', '.'},
    {0x2264, 'y', '?'}, {0x2265, 'z', '?'}, {0x03C0, '{', '?'}, {0x00A3, '}', '?'}, {0x2666, '`', '?'},
};

const LineGlyph* line_glyph(char32_t ch) {
    for (const LineGlyph& g : line_glyphs)
        if (g.ch == ch) return &g;
    return nullptr;
}

// The character this terminal shows for a VT100 line-drawing character, by
// its acsc pairs; 0 when it has none.
char terminal_line_character(const std::string& pairs, char vt100) {
    // Steps by whole pairs, so a shown character is not mistaken for a key: in "q-x|", 'x' is
    // found at index 2 and gives '|'. An odd last character is ignored.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == vt100) return pairs[i + 1];
    return 0;
}

}  // namespace

GlyphEncoding::GlyphEncoding() {
    for (int b = 0; b < 256; ++b) append_cp437_utf8(glyphs_[b].bytes, static_cast<std::uint8_t>(b));
}

GlyphEncoding::GlyphEncoding(const CharacterSet& set, const TerminalCapabilities& caps) : GlyphEncoding() {
    if (set.utf8) return;
    const bool line_drawing = caps.has_line_drawing();
    bool uses_alternate = false;
    for (int b = 0; b < 256; ++b) {
        const char32_t ch = cp437_to_unicode(static_cast<std::uint8_t>(b));
        Glyph& glyph = glyphs_[b];
        glyph.bytes.clear();
        if (const auto own = set.byte_of(ch); own || (ch >= 0x20 && ch < 0x7F)) {
            glyph.bytes += static_cast<char>(own ? *own : ch);
        } else if (ch == 0xA0) {
            glyph.bytes += ' ';  // the no-break space shows as a blank
        } else if (const LineGlyph* line = line_glyph(ch)) {
            // U+2554 asks for 'l': the terminal's pair for 'l' is used if there is one, otherwise
            // '+'.
            const char shown = line_drawing ? terminal_line_character(caps.line_drawing_pairs, line->line_drawing) : 0;
            glyph.alternate = shown != 0;
            glyph.bytes += shown != 0 ? shown : line->stand_in;
            uses_alternate = uses_alternate || glyph.alternate;
        } else {
            glyph.bytes += '?';
        }
    }
    // With no glyph in the alternate set the three sequences stay empty, so preparation() gives
    // nothing to send.
    if (!uses_alternate) return;
    enter_ = caps.enter_line_drawing;
    exit_ = caps.exit_line_drawing;
    preparation_ = caps.enable_line_drawing;
}

void GlyphEncoding::append(std::string& out, std::uint8_t byte, bool& alternate) const {
    const Glyph& glyph = glyphs_[byte];
    // Three line glyphs and then a letter cost one enter_ and one exit_. The flag must match the
    // terminal's real state, or letters come out as line drawing.
    if (glyph.alternate != alternate) {
        out += glyph.alternate ? enter_ : exit_;
        alternate = glyph.alternate;
    }
    out += glyph.bytes;
}

void GlyphEncoding::leave_alternate(std::string& out, bool& alternate) const {
    if (!alternate) return;
    out += exit_;
    alternate = false;
}

}  // namespace dipcalc
