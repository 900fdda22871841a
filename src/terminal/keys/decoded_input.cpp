/*
 * Turns a character into the key of its code page 437 byte, keeping the modifiers, or into an
 * unmappable item without them.
 */
#include "terminal/keys/decoded_input.h"

#include "console/cp437.h"

namespace dipcalc {

DecodedInput DecodedInput::of_character(char32_t ch, std::uint8_t mods) {
    if (const auto byte = cp437_from_unicode(ch)) return of(KeyEvent::of_byte(*byte, mods));
    return of(Kind::unmappable_character);
}

}  // namespace dipcalc
