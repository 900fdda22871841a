// The character set the terminal's bytes are read and written in, as the
// user's locale names it: UTF-8, or a set of one byte per character
// (ISO-8859-1, KOI8-R, plain ASCII in the C locale, ...).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace dipcalc {

struct CharacterSet {
    bool utf8 = true;
    // For a one-byte set: the character each byte stands for, 0 where the
    // byte stands for none (and for the control bytes, which are no text).
    std::array<char32_t, 256> characters{};

    // A one-byte set with only the printable ASCII characters: the C locale,
    // and the sets of several bytes per character other than UTF-8.
    static CharacterSet ascii();

    // The byte of a character in a one-byte set, if the set has it.
    std::optional<std::uint8_t> byte_of(char32_t ch) const;
    // The character a byte of a one-byte set stands for, if any.
    std::optional<char32_t> character_of(std::uint8_t byte) const;
};

}  // namespace dipcalc
