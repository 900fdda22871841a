// One item the key decoder hands over: a key, a character it cannot map, the
// edges of a paste, or a terminal's reply to a query. The decoder's parts
// (the byte decoder, the sequence meanings, the kitty reports) append these.
#pragma once

#include <cstdint>

#include "console/cp437.h"
#include "console/key_event.h"

namespace dipcalc {

struct DecodedInput {
    enum class Kind : std::uint8_t {
        key,
        unmappable_character,  // a character without a CP437 glyph, or invalid UTF-8: the device beeps
        paste_begin,
        paste_end,
        kitty_flags_reply,        // the answer to the kitty flags query
        device_attributes_reply,  // the answer to the primary device attributes request
        palette_colour_reply,     // a palette entry the terminal reported (OSC 4)
    };
    Kind kind = Kind::key;
    KeyEvent key{};  // for Kind::key
    // For kitty_flags_reply: the flags the terminal reported; for
    // palette_colour_reply: the entry's index.
    int value = 0;
    std::uint32_t rgb = 0;  // for palette_colour_reply: 0xRRGGBB

    static DecodedInput of(KeyEvent k) { return DecodedInput{Kind::key, k, 0}; }
    static DecodedInput of(Kind kind, int value = 0) { return DecodedInput{kind, KeyEvent{}, value}; }
    static DecodedInput of_palette_colour(int index, std::uint32_t rgb) {
        return DecodedInput{Kind::palette_colour_reply, KeyEvent{}, index, rgb};
    }
    // A typed character: the key of its code page 437 byte, or unmappable.
    static DecodedInput of_character(char32_t ch, std::uint8_t mods) {
        if (const auto byte = cp437_from_unicode(ch)) return of(KeyEvent::of_byte(*byte, mods));
        return of(Kind::unmappable_character);
    }
    bool operator==(const DecodedInput&) const = default;
};

}  // namespace dipcalc
