/*
 * Turns one key report into zero or more DecodedInput items appended to the caller's vector,
 * keeping no state between reports. decode_kitty_key drops releases, then sorts by code: Esc,
 * Enter, Backspace and Tab come first, then keypad characters, functional keys and ordinary text
 * keys. That order matters because the keypad characters lie inside the functional code range.
 * decode_text_key prefers a control byte while Ctrl is held, and otherwise the report's own text;
 * failing both, it builds a character from the key, the modifiers and a US layout.
 */
#include "terminal/keys/kitty_keys.h"

#include <optional>

#include "terminal/keys/decoded_input.h"

namespace dipcalc {

namespace {

constexpr int caps_lock_bit = 64;

// Keypad keys that type a character (Num Lock on, or the operator keys).
std::optional<char32_t> keypad_character(int code) {
    // Code 57404 is 5 past the first digit code, so it gives '5'.
    if (code >= 57399 && code <= 57408) return U'0' + static_cast<char32_t>(code - 57399);
    switch (code) {
        case 57409: return U'.';
        case 57410: return U'/';
        case 57411: return U'*';
        case 57412: return U'-';
        case 57413: return U'+';
        case 57414: return U'\r';
        case 57415: return U'=';
        case 57416: return U',';
        default: return std::nullopt;
    }
}

// The control byte Ctrl gives with this key, as a PC keyboard makes it.
std::optional<std::uint8_t> control_byte(char32_t key) {
    // Either letter case gives the same byte: 'c' and 'C' both give 3.
    if (key >= U'a' && key <= U'z') return static_cast<std::uint8_t>(key - U'a' + 1);
    if (key >= U'A' && key <= U'Z') return static_cast<std::uint8_t>(key - U'A' + 1);
    switch (key) {
        // Some digits share a byte with a punctuation key: Ctrl+2 gives 0 as Ctrl+@ does. The
        // digits 0, 1, 8 and 9 have no control byte.
        case U'@': case U' ': case U'2': return 0;
        case U'[': case U'3': return 27;
        case U'\\': case U'4': return 28;
        case U']': case U'5': return 29;
        case U'^': case U'6': return 30;
        case U'_': case U'-': case U'7': case U'/': return 31;
        default: return std::nullopt;
    }
}

// The shifted character of a key on a US layout, for terminals that report
// neither the text nor the shifted key.
char32_t us_shifted(char32_t key) {
    if (key >= U'a' && key <= U'z') return key - U'a' + U'A';
    // Both strings are read with one index, so they must keep the same length and order: '2' is at
    // index 1 and gives '@'.
    constexpr std::u32string_view plain = U"1234567890-=[]\\;',./`";
    constexpr std::u32string_view shifted = U"!@#$%^&*()_+{}|:\"<>?~";
    const auto at = plain.find(key);
    return at == std::u32string_view::npos ? key : shifted[at];
}

char32_t flip_case(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return ch - U'a' + U'A';
    if (ch >= U'A' && ch <= U'Z') return ch - U'A' + U'a';
    return ch;
}

void push_byte(std::uint8_t byte, std::uint8_t mods, std::vector<DecodedInput>& out) {
    out.push_back(DecodedInput::of(KeyEvent::of_byte(byte, mods)));
}

// A key that types: text, or a control byte with Ctrl.
void decode_text_key(const KittyKeyReport& r, char32_t key, std::uint8_t mods, bool caps,
                     std::vector<DecodedInput>& out) {
    const std::uint8_t alt = mods & mod_alt;
    if (mods & mod_ctrl) {
        // Another layout reports its own letter as the code; Ctrl works on the US key.
        const char32_t us_key = key < 0x80 ? key : static_cast<char32_t>(r.base);
        // A key reported as U+0441 with base 99 counts as 'c' and gives byte 3. Without a control
        // byte, as for Ctrl+1, the key falls through to become a character that still carries
        // mod_ctrl.
        if (const auto byte = control_byte(us_key)) { push_byte(*byte, alt, out); return; }
    } else if (!r.text.empty()) {
        for (const char32_t ch : r.text) out.push_back(DecodedInput::of_character(ch, alt));
        return;
    }
    char32_t ch = key;
    if (mods & mod_shift) ch = r.shifted > 0 ? static_cast<char32_t>(r.shifted) : us_shifted(key);
    // Runs after Shift, so the two cancel out on ASCII letters: Shift makes 'a' into 'A', and Caps
    // Lock turns it back to 'a'.
    if (caps) ch = flip_case(ch);
    out.push_back(DecodedInput::of_character(ch, mods & (mod_alt | mod_ctrl)));
}

}  // namespace

std::uint8_t modifier_bits(int param) {
    // Parameter 6 becomes 5, Shift and Ctrl. Parameters of 1 or less give no modifiers.
    return param > 1 ? static_cast<std::uint8_t>((param - 1) & (mod_shift | mod_alt | mod_ctrl)) : std::uint8_t{mod_none};
}

NamedKey kitty_named_key(int code) {
    switch (code) {
        case 57358: return NamedKey::caps_lock;
        case 57359: return NamedKey::scroll_lock;
        case 57360: return NamedKey::num_lock;
        case 57361: return NamedKey::print_screen;
        case 57362: return NamedKey::pause;
        case 57417: return NamedKey::left;
        case 57418: return NamedKey::right;
        case 57419: return NamedKey::up;
        case 57420: return NamedKey::down;
        case 57421: return NamedKey::page_up;
        case 57422: return NamedKey::page_down;
        case 57423: return NamedKey::home;
        case 57424: return NamedKey::end;
        case 57425: return NamedKey::insert;
        case 57426: return NamedKey::del;
        case 57441: case 57447: return NamedKey::shift;
        case 57442: case 57448: return NamedKey::ctrl;
        case 57443: case 57449: return NamedKey::alt;
        default: return NamedKey::none;
    }
}

void decode_kitty_key(const KittyKeyReport& r, std::vector<DecodedInput>& out) {
    if (r.event == key_release_event || r.code <= 0) return;
    const std::uint8_t mods = modifier_bits(r.mods);
    // modifier_bits drops the lock bits, so Caps Lock is read from the raw parameter: 69 is 1 + 64
    // + 4, Caps Lock with Ctrl.
    const bool caps = r.mods > 1 && ((r.mods - 1) & caps_lock_bit) != 0;
    const std::uint8_t alt = mods & mod_alt;
    switch (r.code) {
        // These byte keys keep only Alt, so Ctrl+Enter still gives 13.
        case 27: push_byte(27, alt, out); return;
        case 13: push_byte(13, alt, out); return;
        case 8: case 127: push_byte(8, alt, out); return;
        case 9:
            if (mods & mod_shift) out.push_back(DecodedInput::of(KeyEvent::of_key(NamedKey::back_tab, mods & ~mod_shift)));
            else push_byte(9, alt, out);
            return;
        default: break;
    }
    // Must come before the functional range test: kitty_named_key knows none of these codes, and
    // the keys would be dropped there.
    if (const auto ch = keypad_character(r.code)) {
        // Shift is removed for the other keypad characters, or us_shifted could turn a keypad 1
        // into '!'.
        if (*ch == U'\r') push_byte(13, alt, out);
        else decode_text_key(r, *ch, mods & ~mod_shift, false, out);
        return;
    }
    if (r.code >= 57344 && r.code <= 63743) {  // the functional keys live in the private use area
        NamedKey key = kitty_named_key(r.code);
        if (key == NamedKey::none) return;
        // The Pause key is the Break key while Ctrl is held.
        if (key == NamedKey::pause && (mods & mod_ctrl)) key = NamedKey::break_key;
        // The modifiers keep Ctrl, which KeyboardWatcher needs to see before it treats break_key
        // as a break.
        out.push_back(DecodedInput::of(KeyEvent::of_key(key, mods)));
        return;
    }
    decode_text_key(r, static_cast<char32_t>(r.code), mods, caps, out);
}

}  // namespace dipcalc
