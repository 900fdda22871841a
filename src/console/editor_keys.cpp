/*
 * Decides what a key does in the line editor, without touching the line itself. A key event is
 * sorted by kind, then by its modifiers, and comes out as an action with a byte. The other two
 * functions answer questions about that decision: whether an action ends insert mode, and how far
 * a key would lengthen the line.
 */
#include "console/editor_keys.h"

namespace dipcalc {

namespace {

bool is_letter(std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// Alt with a letter beeps; Alt with a digit, minus or equals (and with any
// other byte) is ignored.
EditAction alt_byte_action(std::uint8_t b) {
    return is_letter(b) ? EditAction::beep : EditAction::ignore;
}

// Covers the bytes 0 to 31. The placed ones are those of Ctrl with A, D, O, P, Q, S and V to Z.
EditAction control_byte_action(std::uint8_t b) {
    switch (b) {
        case 0: return EditAction::ignore;          // Ctrl+2
        case 1: case 4: case 15: case 16: case 17: case 19:
        case 22: case 23: case 24: case 25: case 26:
            return EditAction::place;                // shown as their glyphs
        case 2: return EditAction::word_left;       // Ctrl+B
        case 3: return EditAction::break_key;       // Ctrl+C
        case 5: return EditAction::delete_to_end;   // Ctrl+E
        case 6: return EditAction::word_right;      // Ctrl+F
        case 7: return EditAction::beep;            // Ctrl+G
        case 8: return EditAction::backspace;
        case 9: return EditAction::tab;
        case 10: return EditAction::line_feed;
        case 11: return EditAction::home;           // Ctrl+K
        case 12: return EditAction::beep;           // Ctrl+L
        case 13: return EditAction::finish;
        case 14: return EditAction::end;            // Ctrl+N
        case 18: return EditAction::toggle_insert;  // Ctrl+R
        case 20: return EditAction::toggle_labels;  // Ctrl+T
        case 21: return EditAction::erase_line;     // Ctrl+U
        case 27: return EditAction::erase_line;     // Esc
        case 28: return EditAction::right;          // Ctrl+Backslash
        case 29: return EditAction::left;           // Ctrl+]
        default: return EditAction::beep;           // Ctrl+^ and Ctrl+_
    }
}

// A terminal may report Ctrl with a letter or one of @[\]^_ as that byte
// with the Ctrl modifier rather than as the control byte itself.
std::uint8_t control_byte_of(std::uint8_t b) {
    // Both letter cases give the same control byte: 'C' (0x43) and 'c' (0x63) become 3, the break
    // key. Digits and other signs have no such form and stay as they are, so Ctrl with '5' still
    // places a '5'.
    const bool has_control_form = (b >= '@' && b <= '_') || (b >= 'a' && b <= 'z');
    return has_control_form ? static_cast<std::uint8_t>(b & 0x1F) : b;
}

KeyEdit byte_edit(std::uint8_t b, std::uint8_t mods) {
    // Alt is tested first and outweighs Ctrl, so Alt+Ctrl+C beeps or is ignored but does not
    // break.
    if (mods & mod_alt) return {alt_byte_action(b), b};
    // Must come before the range test below, which would otherwise take a reported Ctrl+A for the
    // letter. The reduced byte is also the one returned, so Ctrl+A places byte 1.
    if (mods & mod_ctrl) b = control_byte_of(b);
    if (b < 32) return {control_byte_action(b), b};
    // The two highest bytes cannot be typed into a line; 32 to 253 are placed.
    if (b >= 254) return {EditAction::beep, b};
    return {EditAction::place, b};
}

// Alt again decides first. Apart from it only Ctrl changes a key's meaning here, except for F11
// and F12, where any modifier turns silence into a beep.
EditAction named_action(NamedKey key, std::uint8_t mods) {
    const bool ctrl = mods & mod_ctrl;
    if (mods & mod_alt) {
        return (key == NamedKey::f11 || key == NamedKey::f12) ? EditAction::beep
                                                              : EditAction::ignore;
    }
    switch (key) {
        case NamedKey::up:
        case NamedKey::down: return EditAction::beep;
        case NamedKey::left: return ctrl ? EditAction::word_left : EditAction::left;
        case NamedKey::right: return ctrl ? EditAction::word_right : EditAction::right;
        case NamedKey::home: return ctrl ? EditAction::beep : EditAction::home;
        case NamedKey::end: return ctrl ? EditAction::delete_to_end : EditAction::end;
        case NamedKey::insert: return EditAction::toggle_insert;
        case NamedKey::del: return EditAction::delete_char;
        case NamedKey::page_down: return ctrl ? EditAction::beep : EditAction::ignore;
        case NamedKey::f11:
        case NamedKey::f12: return mods != mod_none ? EditAction::beep : EditAction::ignore;
        default: return EditAction::ignore;  // PgUp, F1-F10, Shift+Tab, lone modifiers, ...
    }
}

}  // namespace

// The byte in the result is 0 for named keys and the end of input, and has a meaning only with a
// placing action.
KeyEdit key_edit(const KeyEvent& key) {
    switch (key.kind) {
        case KeyEvent::Kind::byte: return byte_edit(key.byte, key.mods);
        case KeyEvent::Kind::named: return {named_action(key.key, key.mods), 0};
        case KeyEvent::Kind::end_of_input: return {EditAction::end_of_input, 0};
    }
    // Reached only by a kind outside the three cases, and gives the default, which ignores the
    // key.
    return {};
}

// Typing, Tab, Backspace, Delete and the toggles are not listed, so insert mode survives them;
// toggle_insert has to see the old state to reverse it.
bool sets_insert_off(EditAction action) {
    switch (action) {
        case EditAction::finish:
        case EditAction::line_feed:
        case EditAction::left:
        case EditAction::right:
        case EditAction::home:
        case EditAction::end:
        case EditAction::word_left:
        case EditAction::word_right:
        case EditAction::delete_to_end:
        case EditAction::erase_line:
        case EditAction::break_key: return true;
        default: return false;
    }
}

// Does not check against a longest line; that is left to the caller. Keys that shorten the line
// count as 0, not as a negative number.
std::size_t bytes_added_at_end(const KeyEvent& key, std::size_t length) {
    switch (key_edit(key).action) {
        case EditAction::place:
        // With the cursor at the end there is no character to step over, so Right adds a blank.
        case EditAction::right: return 1;
        // The count depends on the length: 5 gives 3 blanks, and 8 gives a full 8.
        case EditAction::tab: return tab_blanks(length);
        default: return 0;
    }
}

}  // namespace dipcalc
