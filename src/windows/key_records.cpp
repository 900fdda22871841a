#include "windows/key_records.h"

#include <optional>

namespace dipcalc {

namespace {

constexpr DWORD ctrl_keys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD alt_keys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

std::uint8_t modifiers_of(DWORD state) {
    std::uint8_t mods = mod_none;
    if (state & SHIFT_PRESSED) mods |= mod_shift;
    if (state & ctrl_keys) mods |= mod_ctrl;
    if (state & alt_keys) mods |= mod_alt;
    return mods;
}

// AltGr reaches the console as left Ctrl with right Alt: with a character,
// it is the character the layout puts there, not Ctrl+Alt with a key.
bool alt_gr(DWORD state) { return (state & LEFT_CTRL_PRESSED) && (state & RIGHT_ALT_PRESSED); }

std::optional<NamedKey> named_key(WORD vk) {
    switch (vk) {
        case VK_UP: return NamedKey::up;
        case VK_DOWN: return NamedKey::down;
        case VK_LEFT: return NamedKey::left;
        case VK_RIGHT: return NamedKey::right;
        case VK_HOME: return NamedKey::home;
        case VK_END: return NamedKey::end;
        case VK_INSERT: return NamedKey::insert;
        case VK_DELETE: return NamedKey::del;
        case VK_PRIOR: return NamedKey::page_up;
        case VK_NEXT: return NamedKey::page_down;
        case VK_PAUSE: return NamedKey::pause;
        case VK_CANCEL: return NamedKey::break_key;
        case VK_SNAPSHOT: return NamedKey::print_screen;
        case VK_SCROLL: return NamedKey::scroll_lock;
        case VK_NUMLOCK: return NamedKey::num_lock;
        case VK_CAPITAL: return NamedKey::caps_lock;
        case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return NamedKey::shift;
        case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return NamedKey::ctrl;
        case VK_MENU: case VK_LMENU: case VK_RMENU: return NamedKey::alt;
        default: break;
    }
    if (vk >= VK_F1 && vk <= VK_F12) return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + (vk - VK_F1));
    return std::nullopt;
}

// The keys of an Alt+numpad entry: the keypad's digits, which are the
// cursor keys without the enhanced flag while Num Lock is off.
bool keypad_digit(const KEY_EVENT_RECORD& r) {
    if (r.wVirtualKeyCode >= VK_NUMPAD0 && r.wVirtualKeyCode <= VK_NUMPAD9) return true;
    if (r.dwControlKeyState & ENHANCED_KEY) return false;
    switch (r.wVirtualKeyCode) {
        case VK_INSERT: case VK_END: case VK_DOWN: case VK_NEXT: case VK_LEFT:
        case VK_CLEAR: case VK_RIGHT: case VK_HOME: case VK_UP: case VK_PRIOR: return true;
        default: return false;
    }
}

// The control byte of Ctrl with a key whose character the layout left out,
// by the key's US position.
std::optional<std::uint8_t> control_byte(WORD vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<std::uint8_t>(vk - 'A' + 1);
    switch (vk) {
        case '2': return 0;
        case '6': return 30;
        case VK_OEM_MINUS: return 31;
        case VK_OEM_4: return 27;  // [
        case VK_OEM_5: return 28;  // backslash
        case VK_OEM_6: return 29;  // ]
        default: return std::nullopt;
    }
}

}  // namespace

void KeyRecords::translate(const KEY_EVENT_RECORD& r, std::vector<DecodedInput>& out) {
    if (r.wVirtualKeyCode == VK_SNAPSHOT) {
        // Windows often keeps the key-down of Print Screen for itself.
        const bool press = r.bKeyDown || !print_screen_down_;
        print_screen_down_ = r.bKeyDown;
        if (press) out.push_back(DecodedInput::of(KeyEvent::of_key(NamedKey::print_screen, modifiers_of(r.dwControlKeyState))));
        return;
    }
    if (!r.bKeyDown) {
        // The character of an Alt+numpad entry comes with the key-up of Alt.
        if ((r.wVirtualKeyCode == VK_MENU) && r.uChar.UnicodeChar != 0) character(r.uChar.UnicodeChar, mod_none, out);
        return;
    }
    const int presses = r.wRepeatCount > 0 ? r.wRepeatCount : 1;
    for (int i = 0; i < presses; ++i) press(r, out);
}

void KeyRecords::press(const KEY_EVENT_RECORD& r, std::vector<DecodedInput>& out) {
    const DWORD state = r.dwControlKeyState;
    const wchar_t ch = r.uChar.UnicodeChar;
    const std::uint8_t mods = modifiers_of(state);
    const std::uint8_t alt = (state & alt_keys) && !alt_gr(state) ? std::uint8_t{mod_alt} : std::uint8_t{mod_none};
    const auto push = [&](KeyEvent key) { out.push_back(DecodedInput::of(key)); };
    if ((state & alt_keys) && ch == 0 && keypad_digit(r)) return;  // an Alt+numpad entry going on
    switch (r.wVirtualKeyCode) {
        case VK_ESCAPE: return push(KeyEvent::of_byte(27, alt));
        case VK_RETURN: return push(KeyEvent::of_byte((mods & mod_ctrl) ? 10 : 13, alt));
        case VK_BACK: return push(KeyEvent::of_byte(8, alt));
        case VK_TAB:
            if (mods & mod_shift) return push(KeyEvent::of_key(NamedKey::back_tab, mods & ~mod_shift));
            return push(KeyEvent::of_byte(9, alt));
        case VK_CANCEL: return push(KeyEvent::of_key(NamedKey::break_key, mods | mod_ctrl));  // only Ctrl+Break makes it
        default: break;
    }
    if (const auto key = named_key(r.wVirtualKeyCode)) return push(KeyEvent::of_key(*key, mods));
    if (ch != 0) return character(ch, alt, out);
    // Ctrl with a key for which the layout gave no character.
    if ((mods & mod_ctrl) && !alt_gr(state)) {
        if (const auto byte = control_byte(r.wVirtualKeyCode)) return push(KeyEvent::of_byte(*byte, alt));
    }
    // Anything else without a character (a dead key) types nothing.
}

void KeyRecords::character(wchar_t ch, std::uint8_t mods, std::vector<DecodedInput>& out) {
    const bool low_surrogate = ch >= 0xDC00 && ch <= 0xDFFF;
    if (high_surrogate_ != 0 && !low_surrogate) out.push_back(DecodedInput::of(DecodedInput::Kind::unmappable_character));
    if (ch >= 0xD800 && ch <= 0xDBFF) {
        high_surrogate_ = ch;
        return;
    }
    if (low_surrogate) {
        // No character beyond the BMP has a code page 437 glyph.
        high_surrogate_ = 0;
        out.push_back(DecodedInput::of(DecodedInput::Kind::unmappable_character));
        return;
    }
    high_surrogate_ = 0;
    if (ch < 0x20) {
        out.push_back(DecodedInput::of(KeyEvent::of_byte(static_cast<std::uint8_t>(ch), mods)));
        return;
    }
    out.push_back(DecodedInput::of_character(static_cast<char32_t>(ch), mods));
}

}  // namespace dipcalc
