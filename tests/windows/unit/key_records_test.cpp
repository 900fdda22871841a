/*
 * Checks how KeyRecords turns Windows key records into the program's decoded input. Each row of
 * one table feeds a list of records, in order, through a new translator and compares all that
 * comes out with the expected list. The helpers build records and expected values in short form.
 * The order of the records matters, because some input is known only from several of them:
 * surrogate pairs, characters typed with Alt and the keypad, and Print Screen.
 */
#include "windows/key_records.h"

#include <gtest/gtest.h>


namespace dipcalc {
namespace {

constexpr DWORD LCtrl = LEFT_CTRL_PRESSED, RCtrl = RIGHT_CTRL_PRESSED, LAlt = LEFT_ALT_PRESSED,
                RAlt = RIGHT_ALT_PRESSED, Shift = SHIFT_PRESSED, Enhanced = ENHANCED_KEY;

// The defaults make a plain press: no character, as for arrows and function keys, no modifiers,
// and a repeat count of 1.
KEY_EVENT_RECORD down(WORD vk, wchar_t ch = 0, DWORD state = 0, WORD repeat = 1) {
    KEY_EVENT_RECORD r{};
    r.bKeyDown = TRUE;
    r.wRepeatCount = repeat;
    r.wVirtualKeyCode = vk;
    r.uChar.UnicodeChar = ch;
    r.dwControlKeyState = state;
    return r;
}

// Built from down(), so it also has a repeat count of 1; only the key-down flag differs.
KEY_EVENT_RECORD up(WORD vk, wchar_t ch = 0, DWORD state = 0) {
    KEY_EVENT_RECORD r = down(vk, ch, state);
    r.bKeyDown = FALSE;
    return r;
}

DecodedInput byte(std::uint8_t b, std::uint8_t mods = mod_none) { return DecodedInput::of(KeyEvent::of_byte(b, mods)); }
DecodedInput named(NamedKey k, std::uint8_t mods = mod_none) { return DecodedInput::of(KeyEvent::of_key(k, mods)); }
const DecodedInput unmappable = DecodedInput::of(DecodedInput::Kind::unmappable_character);

// expected may be shorter than records, or empty: key-ups and dead keys mostly produce nothing,
// while a repeat count makes several inputs of one record.
struct RecordRow {
    const char* name;
    std::vector<KEY_EVENT_RECORD> records;
    std::vector<DecodedInput> expected;
};

// The character in a record goes before its key code: U+00E4 becomes 0x84, its CP437 byte,
// whatever key typed it. AltGr arrives as left Ctrl with right Alt, so a character typed with it
// must come out without modifiers. Where Ctrl comes without a character, the byte is worked out
// from the key: T is 0x54, and its low five bits give 20.
TEST(KeyRecords, Table) {
    // Some rows depend on what came before. A Print Screen key-up counts as a press only if no
    // key-down was seen, so down and up give one press and two lone key-ups give two. Keypad keys
    // under Alt give nothing themselves; the character comes with Alt's key-up, so 1 3 0 ends as
    // byte 0x82. The Enhanced flag tells the separate arrows from those of the keypad. A high
    // surrogate is held until the next record: a pair gives one unmappable character, and a lone
    // one gives its own before the digit that follows.
    const RecordRow rows[] = {
        {"a digit", {down('7', L'7'), up('7', L'7')}, {byte('7')}},
        {"a shifted letter", {down('A', L'A', Shift)}, {byte('A')}},
        {"a letter from another layout: its CP437 byte", {down(0xDE, L'\u00e4')}, {byte(0x84)}},
        {"a character without a CP437 glyph", {down('E', L'\u20ac', LCtrl | RAlt)}, {unmappable}},
        {"Esc has no character under wine", {down(VK_ESCAPE)}, {byte(27)}},
        {"Enter", {down(VK_RETURN, L'\r')}, {byte(13)}},
        {"Enter of the keypad", {down(VK_RETURN, L'\r', Enhanced)}, {byte(13)}},
        {"Ctrl+Enter is a line feed", {down(VK_RETURN, L'\n', LCtrl)}, {byte(10)}},
        {"Backspace", {down(VK_BACK, 8)}, {byte(8)}},
        {"Ctrl+Backspace is Backspace", {down(VK_BACK, 127, LCtrl)}, {byte(8)}},
        {"Tab", {down(VK_TAB, L'\t')}, {byte(9)}},
        {"Shift+Tab", {down(VK_TAB, L'\t', Shift)}, {named(NamedKey::back_tab)}},
        {"Ctrl+C is the control byte", {down('C', 3, LCtrl)}, {byte(3)}},
        {"Ctrl+] by the layout's character", {down(VK_OEM_6, 29, RCtrl)}, {byte(29)}},
        {"Ctrl+2 without a character", {down('2', 0, LCtrl)}, {byte(0)}},
        {"Ctrl+letter without a character", {down('T', 0, LCtrl)}, {byte(20)}},
        {"Alt+letter", {down('X', L'x', LAlt)}, {byte('x', mod_alt)}},
        {"AltGr+2 is @ on a Swedish keyboard", {down('2', L'@', LCtrl | RAlt)}, {byte('@')}},
        {"AltGr without a character (a dead key) types nothing", {down(VK_OEM_PLUS, 0, LCtrl | RAlt)}, {}},
        {"a dead key, then the composed character",
         {down(VK_OEM_1, 0), up(VK_OEM_1), down('E', L'\u00e9'), up('E', L'\u00e9')},
         {byte(0x82)}},
        {"arrows by their codes", {down(VK_LEFT, 0, Enhanced), down(VK_RIGHT, 0, LCtrl | Enhanced)},
         {named(NamedKey::left), named(NamedKey::right, mod_ctrl)}},
        {"Ctrl+End", {down(VK_END, 0, RCtrl | Enhanced)}, {named(NamedKey::end, mod_ctrl)}},
        {"the other editing keys",
         {down(VK_HOME), down(VK_INSERT), down(VK_DELETE), down(VK_PRIOR), down(VK_NEXT), down(VK_UP), down(VK_DOWN)},
         {named(NamedKey::home), named(NamedKey::insert), named(NamedKey::del), named(NamedKey::page_up),
          named(NamedKey::page_down), named(NamedKey::up), named(NamedKey::down)}},
        {"function keys", {down(VK_F1), down(VK_F12, 0, Shift)}, {named(NamedKey::f1), named(NamedKey::f12, mod_shift)}},
        {"Pause", {down(VK_PAUSE), up(VK_PAUSE)}, {named(NamedKey::pause)}},
        {"Ctrl+Num Lock", {down(VK_NUMLOCK, 0, LCtrl)}, {named(NamedKey::num_lock, mod_ctrl)}},
        {"Ctrl+Break", {down(VK_CANCEL, 0, LCtrl), up(VK_CANCEL, 0, LCtrl)}, {named(NamedKey::break_key, mod_ctrl)}},
        {"VK_CANCEL is Ctrl+Break whatever the state says", {down(VK_CANCEL)}, {named(NamedKey::break_key, mod_ctrl)}},
        {"Ctrl+Scroll Lock", {down(VK_SCROLL, 0, RCtrl)}, {named(NamedKey::scroll_lock, mod_ctrl)}},
        {"Ctrl+PrtSc down and up is one press", {down(VK_SNAPSHOT, 0, LCtrl), up(VK_SNAPSHOT, 0, LCtrl)},
         {named(NamedKey::print_screen, mod_ctrl)}},
        {"Ctrl+PrtSc whose key-down Windows kept", {up(VK_SNAPSHOT, 0, LCtrl)}, {named(NamedKey::print_screen, mod_ctrl)}},
        {"two key-ups alone are two presses", {up(VK_SNAPSHOT, 0, LCtrl), up(VK_SNAPSHOT, 0, LCtrl)},
         {named(NamedKey::print_screen, mod_ctrl), named(NamedKey::print_screen, mod_ctrl)}},
        {"the modifiers and locks alone, for the pause",
         {down(VK_SHIFT, 0, Shift), down(VK_CONTROL, 0, LCtrl), down(VK_MENU, 0, LAlt), down(VK_CAPITAL)},
         {named(NamedKey::shift, mod_shift), named(NamedKey::ctrl, mod_ctrl), named(NamedKey::alt, mod_alt),
          named(NamedKey::caps_lock)}},
        {"Alt+numpad 1 3 0: the character comes with Alt's key-up",
         {down(VK_MENU, 0, LAlt), down(VK_NUMPAD1, 0, LAlt), up(VK_NUMPAD1, 0, LAlt), down(VK_NUMPAD3, 0, LAlt),
          down(VK_NUMPAD0, 0, LAlt), up(VK_MENU, L'\u00e9')},
         {named(NamedKey::alt, mod_alt), byte(0x82)}},
        {"Alt+numpad with Num Lock off: the cursor keys of the keypad",
         {down(VK_MENU, 0, LAlt), down(VK_END, 0, LAlt), down(VK_DOWN, 0, LAlt), up(VK_MENU, L'\u00fc')},
         {named(NamedKey::alt, mod_alt), byte(0x81)}},
        {"the arrow keys beside the keypad are arrows with Alt", {down(VK_DOWN, 0, LAlt | Enhanced)},
         {named(NamedKey::down, mod_alt)}},
        {"Alt released alone types nothing", {down(VK_MENU, 0, LAlt), up(VK_MENU)}, {named(NamedKey::alt, mod_alt)}},
        {"a held key's repeat count", {down('5', L'5', 0, 3)}, {byte('5'), byte('5'), byte('5')}},
        {"a held arrow's repeat count", {down(VK_LEFT, 0, Enhanced, 2)}, {named(NamedKey::left), named(NamedKey::left)}},
        {"a character beyond the BMP is one unmappable character", {down(0, 0xD83D), down(0, 0xDE00)}, {unmappable}},
        {"a lone high surrogate is unmappable too", {down(0, 0xD83D), down('1', L'1')}, {unmappable, byte('1')}},
    };
    for (const auto& row : rows) {
        // New for each row: the translator keeps state between records, and a held surrogate or
        // Print Screen key-down would otherwise spill into the next row.
        KeyRecords keys;
        std::vector<DecodedInput> out;
        // translate() adds to out and does not replace it, so the results of the whole row gather
        // there in order.
        for (const auto& r : row.records) keys.translate(r, out);
        // Compares the whole lists, so an extra input, a missing one or a wrong order fails as
        // much as a wrong key.
        EXPECT_EQ(out, row.expected) << row.name;
    }
}

}  // namespace
}  // namespace dipcalc
