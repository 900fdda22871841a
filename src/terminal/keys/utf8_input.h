// Reads one UTF-8 character from the front of typed bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace dipcalc {

struct Utf8Step {
    std::size_t length = 0;      // bytes used; 0 when the character is not complete yet
    std::optional<char32_t> ch;  // empty for invalid UTF-8
};

// Invalid input is used up one maximal invalid part at a time (a byte that
// breaks a character is left for the next step), so one bad byte never
// swallows the character after it. Overlong forms, surrogates and values
// above U+10FFFF are invalid. at_end: no more bytes are coming, so an
// incomplete character is invalid.
Utf8Step decode_utf8(std::string_view bytes, bool at_end);

}  // namespace dipcalc
