// How the glyphs of the screen's code page 437 bytes reach the terminal: as
// UTF-8 in a UTF-8 locale; in any other locale as the locale's own byte
// where its character set has the glyph, line drawing through the
// terminal's alternate character set, and an ASCII stand-in ('-', '|', '+',
// '#', '?') where neither has it. No byte the locale lacks is ever written.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/character_set.h"
#include "terminal/output/terminal_capabilities.h"

namespace dipcalc {

class GlyphEncoding {
public:
    GlyphEncoding();  // UTF-8
    GlyphEncoding(const CharacterSet& set, const TerminalCapabilities& caps);
    // For plain output, which never switches character sets: the stand-ins
    // where the locale lacks a glyph.
    static GlyphEncoding plain(const CharacterSet& set) { return GlyphEncoding(set, TerminalCapabilities{}); }

    // Appends one glyph. `alternate` says whether the terminal's alternate
    // character set is on, and is switched as the glyph needs.
    void append(std::string& out, std::uint8_t byte, bool& alternate) const;
    // One glyph of a plain encoding.
    void append(std::string& out, std::uint8_t byte) const { out += glyphs_[byte].bytes; }
    // Switches the alternate character set off if it is on.
    void leave_alternate(std::string& out, bool& alternate) const;
    // What makes the alternate character set ready, sent once the terminal
    // is cleared; empty when the glyphs never use it.
    const std::string& preparation() const { return preparation_; }

private:
    struct Glyph {
        std::string bytes;
        bool alternate = false;  // the bytes are meant for the alternate character set
    };
    std::array<Glyph, 256> glyphs_;
    std::string enter_;
    std::string exit_;
    std::string preparation_;
};

}  // namespace dipcalc
