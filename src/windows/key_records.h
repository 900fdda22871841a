// The Windows console's key events as the program's keys: by virtual-key
// code and modifier state, never by escape sequences. A typed character
// (what the keyboard layout made of the keys, AltGr and dead keys included)
// is its code page 437 byte, or a character without a glyph; a control key
// is its control byte; the keys without a byte are named keys. Pause is
// VK_PAUSE, Ctrl+Break VK_CANCEL, Ctrl+PrtSc VK_SNAPSHOT with Ctrl, acted on
// at its key-up when Windows kept its key-down for itself.
//
// A record with a repeat count above 1 stands for that many presses. Key-ups
// are no presses, except the one of Alt that carries the character of an
// Alt+numpad entry. Key-downs without a character that bind nothing (a dead
// key, the digits of an Alt+numpad entry) type nothing.
#pragma once

#include <windows.h>

#include <vector>

#include "terminal/keys/decoded_input.h"

namespace dipcalc {

class KeyRecords {
public:
    // Appends what one key event record means.
    void translate(const KEY_EVENT_RECORD& record, std::vector<DecodedInput>& out);

private:
    void press(const KEY_EVENT_RECORD& record, std::vector<DecodedInput>& out);
    void character(wchar_t ch, std::uint8_t mods, std::vector<DecodedInput>& out);

    wchar_t high_surrogate_ = 0;   // the first half of a character beyond the BMP
    bool print_screen_down_ = false;  // its key-up then is no second press
};

}  // namespace dipcalc
