// Code page 437 and Unicode: every byte of the screen model has a glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dipcalc {

// The Unicode glyph of a CP437 byte (0x00 shows as a blank, 0xFF as a no-break space).
char32_t cp437_to_unicode(std::uint8_t byte);
// The CP437 byte whose glyph is this character, if there is one. Control
// characters have none: a typed character never becomes a control byte.
std::optional<std::uint8_t> cp437_from_unicode(char32_t ch);
// Appends the UTF-8 encoding of the byte's glyph.
void append_cp437_utf8(std::string& out, std::uint8_t byte);
void append_utf8(std::string& out, char32_t ch);

}  // namespace dipcalc
