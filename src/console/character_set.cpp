/*
 * Translates between bytes and characters through the table of a one-byte set, where 0 marks a
 * byte without a character.
 */
#include "console/character_set.h"

namespace dipcalc {

CharacterSet CharacterSet::ascii() {
    CharacterSet set;
    set.utf8 = false;
    for (char32_t b = 0x20; b < 0x7F; ++b) set.characters[b] = b;
    return set;
}

std::optional<std::uint8_t> CharacterSet::byte_of(char32_t ch) const {
    // Without this test, 0 would match the first unassigned byte.
    if (ch == 0) return std::nullopt;
    // If two bytes stand for the same character, the lower one is given.
    for (std::size_t b = 0; b < characters.size(); ++b)
        if (characters[b] == ch) return static_cast<std::uint8_t>(b);
    return std::nullopt;
}

std::optional<char32_t> CharacterSet::character_of(std::uint8_t byte) const {
    if (characters[byte] == 0) return std::nullopt;
    return characters[byte];
}

}  // namespace dipcalc
