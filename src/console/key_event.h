// One key press as the console layer sees it, whatever terminal sent it.
#pragma once

#include <cstdint>

namespace dipcalc {

enum class NamedKey : std::uint8_t {
    none,
    up, down, left, right, home, end, insert, del, page_up, page_down,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    back_tab,       // Shift+Tab
    // Keys a PC keyboard has that legacy terminal encodings lack; they are
    // only seen where the terminal reports them (the kitty keyboard protocol).
    pause, break_key, print_screen, scroll_lock, num_lock, caps_lock,
    shift, ctrl, alt,  // a modifier pressed alone
};

enum Modifier : std::uint8_t {
    mod_none = 0,
    mod_shift = 1,
    mod_alt = 2,
    mod_ctrl = 4,
};

struct KeyEvent {
    enum class Kind : std::uint8_t {
        byte,          // a character or control byte: CP437 0-255 (Ctrl+A is 1, Backspace 8, Tab 9, Enter 13, Esc 27)
        named,         // a key without a byte of its own
        end_of_input,  // redirected standard input is exhausted
    };
    Kind kind = Kind::byte;
    std::uint8_t byte = 0;
    NamedKey key = NamedKey::none;
    std::uint8_t mods = mod_none;

    static constexpr KeyEvent of_byte(std::uint8_t b, std::uint8_t m = mod_none) {
        return KeyEvent{Kind::byte, b, NamedKey::none, m};
    }
    static constexpr KeyEvent of_key(NamedKey k, std::uint8_t m = mod_none) {
        return KeyEvent{Kind::named, 0, k, m};
    }
    static constexpr KeyEvent end_of_input() {
        return KeyEvent{Kind::end_of_input, 0, NamedKey::none, mod_none};
    }
    bool operator==(const KeyEvent&) const = default;
};

}  // namespace dipcalc
