/*
 * Runs LineEditor and read_line on a TextScreen with a scripted keyboard, and compares the line,
 * the cursor, the insert flag, the cells on the screen and the beeps. For the editor alone,
 * Rig::feed passes the keys to take; in the read_line tests the call plays the script of the
 * device itself, up to Enter or to a ProgramEnding. The prompt is printed before the editor is
 * built, because the line starts where the cursor stands then. Rows and columns count from 1 and
 * line offsets from 0, so after "? " offset n is column 3 + n until the line wraps.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/expected_ending.h"
#include "support/screen_recorder.h"
#include "support/scripted_device.h"

namespace dipcalc {
namespace {

using testing::row_trimmed;
using testing::ScriptedDevice;

KeyEvent byte(std::uint8_t b, std::uint8_t mods = mod_none) { return KeyEvent::of_byte(b, mods); }
// Gives the control byte of a key by its distance from '@': 'A' is 65 - 64 = 1 and ']' is 93 - 64
// = 29. Letters have to be given in upper case.
KeyEvent ctrl(char letter) { return KeyEvent::of_byte(static_cast<std::uint8_t>(letter - '@')); }
KeyEvent named(NamedKey k, std::uint8_t mods = mod_none) { return KeyEvent::of_key(k, mods); }

// Keys as they reach the editor: each batch arrives while the editor waits,
// so the keys of one batch are typed ahead of each other.
struct Keys {
    // How the keys are split matters to the editor, which places characters typed ahead of each
    // other as one group. The calls below return the object itself, so a whole key sequence can be
    // written as one expression.
    std::vector<std::vector<KeyEvent>> batches;
    Keys& type(std::string_view text) {  // one key at a time
        for (char c : text) batches.push_back({byte(static_cast<std::uint8_t>(c))});
        return *this;
    }
    Keys& group(std::string_view text) {  // all typed ahead at once
        std::vector<KeyEvent> keys;
        for (char c : text) keys.push_back(byte(static_cast<std::uint8_t>(c)));
        batches.push_back(std::move(keys));
        return *this;
    }
    Keys& press(KeyEvent key) {
        batches.push_back({key});
        return *this;
    }
    Keys& press(NamedKey key, std::uint8_t mods = mod_none) { return press(named(key, mods)); }
};

// Test names from the case names.
std::string case_name(const char* name) {
    // GoogleTest accepts only letters, digits and underscores in these names and wants them unique
    // within a suite. Two case names that differ only in punctuation would become the same name:
    // "Ctrl+A" and "Ctrl-A" both give Ctrl_A.
    std::string n;
    for (const char* p = name; *p; ++p) {
        // The cast is needed because isalnum is undefined for a negative char other than EOF.
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return n;
}

struct Rig {
    TextScreen screen;
    ScriptedDevice device;
    ErrorSite step_site;
    // Members are built in the order they are declared, so the three that the console is made from
    // have to stay above it.
    Console console{screen, device, step_site};
    Rig() {
        screen.set_color(15, 0);
        screen.clear_screen();
    }
    // Feeds the keys the way read_line hands them over.
    void feed(LineEditor& editor, const Keys& keys) {
        // One batch is added and then one wait made, so that a batch is used up before the next
        // arrives; adding them all first would lose the difference between type and group. The
        // result of take is ignored, so an Enter in the keys does not stop the feeding.
        for (const auto& b : keys.batches) {
            device.batch(b);
            device.wait_for_input(screen, true);
            while (auto k = device.take_key()) editor.take(*k);
        }
    }
};

struct EditCase {
    const char* name;
    Keys keys;
    std::string line;
    // Offset in the line, equal to its length when the cursor stands after the last byte.
    std::size_t cursor;
    bool insert;
    std::string row;  // row 1 after the prompt "? ", trailing blanks dropped
    int beeps = 0;
};

// These are the control bytes of the letters named in the case that uses them, in the same order:
// A is 1, D is 4, O is 0x0F, up to Z with 0x1A. The string has to stand above the table, which
// reads it while it is being built.
const std::string glyph_bytes = "\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A";

// Some rows need counting. In "one, two  3x" the last word starts at offset 10, and from the start
// the next word is at 5, since the comma and the blank both separate words. After "ab" a Tab
// places 6 blanks to reach 8; the "c" makes 9, and the next Tab places 7 to reach 16. In the row
// with Ctrl and letter bytes, k goes to the start, E deletes all of "abc" and d leaves byte 4 as a
// glyph.
const EditCase edit_cases[] = {
    {"characters extend the line", Keys().type("abc"), "abc", 3, false, "? abc"},
    {"a character replaces the byte under the cursor", Keys().type("abc").press(NamedKey::home).type("X"),
     "Xbc", 1, false, "? Xbc"},
    {"in insert mode characters go before the cursor",
     Keys().type("abc").press(NamedKey::home).press(NamedKey::insert).type("XY"), "XYabc", 2, true,
     "? XYabc"},
    {"Ctrl+A, D, O, P, Q, S, V to Z are placed as glyphs",
     Keys().press(ctrl('A')).press(ctrl('D')).press(ctrl('O')).press(ctrl('P')).press(ctrl('Q'))
         .press(ctrl('S')).press(ctrl('V')).press(ctrl('W')).press(ctrl('X')).press(ctrl('Y'))
         .press(ctrl('Z')),
     glyph_bytes, 11, false, "? " + glyph_bytes},
    {"line feed does nothing", Keys().type("ab").press(ctrl('J')), "ab", 2, false, "? ab"},
    {"Backspace deletes the byte before the cursor",
     Keys().type("abc").press(NamedKey::left).press(ctrl('H')), "ac", 1, false, "? ac"},
    {"Backspace at the start deletes the byte under the cursor",
     Keys().type("abc").press(NamedKey::home).press(ctrl('H')), "bc", 0, false, "? bc"},
    {"Backspace on an empty line does nothing", Keys().press(ctrl('H')), "", 0, false, "?"},
    {"Del deletes the byte under the cursor",
     Keys().type("abc").press(NamedKey::home).press(NamedKey::del), "bc", 0, false, "? bc"},
    {"Del at the end does nothing", Keys().type("abc").press(NamedKey::del), "abc", 3, false, "? abc"},
    {"Left arrow and Ctrl+] go back, not before the start",
     Keys().type("ab").press(NamedKey::left).press(ctrl(']')).press(NamedKey::left), "ab", 0, false,
     "? ab"},
    {"Right arrow and Ctrl+\\ go on",
     Keys().type("abc").press(NamedKey::home).press(NamedKey::right).press(ctrl('\\')), "abc", 2, false,
     "? abc"},
    {"Right arrow at the end places a blank",
     Keys().type("ab").press(NamedKey::right).type("c"), "ab c", 4, false, "? ab c"},
    {"Home and Ctrl+K go to the start",
     Keys().type("abc").press(NamedKey::home).press(NamedKey::end).press(ctrl('K')), "abc", 0, false,
     "? abc"},
    {"End and Ctrl+N go after the last byte",
     Keys().type("abc").press(ctrl('K')).press(NamedKey::end).press(NamedKey::home).press(ctrl('N')),
     "abc", 3, false, "? abc"},
    {"Ctrl+Left goes to the start of the previous word",
     Keys().type("one, two  3x").press(NamedKey::left, mod_ctrl), "one, two  3x", 10, false,
     "? one, two  3x"},
    {"Ctrl+B from inside a word goes to its start, then to the word before",
     Keys().type("one, two").press(NamedKey::left).press(ctrl('B')).press(ctrl('B')), "one, two", 0,
     false, "? one, two"},
    {"Ctrl+Right goes to the start of the next word",
     Keys().type("one, two").press(NamedKey::home).press(NamedKey::right, mod_ctrl), "one, two", 5,
     false, "? one, two"},
    {"Ctrl+F past the last word goes to the end",
     Keys().type("one, two").press(NamedKey::home).press(ctrl('F')).press(ctrl('F')), "one, two", 8,
     false, "? one, two"},
    {"Ctrl+End deletes to the end and blanks the rest",
     Keys().type("abcdef").press(NamedKey::home).press(NamedKey::right).press(NamedKey::right)
         .press(NamedKey::end, mod_ctrl),
     "ab", 2, false, "? ab"},
    {"Ctrl+E deletes to the end", Keys().type("abcdef").press(NamedKey::left).press(ctrl('E')), "abcde",
     5, false, "? abcde"},
    {"Esc erases the whole line", Keys().type("abc").press(NamedKey::left).press(byte(27)), "", 0, false,
     "?"},
    {"Ctrl+U erases the whole line", Keys().type("abc").press(ctrl('U')), "", 0, false, "?"},
    {"Ins and Ctrl+R invert the insert flag",
     Keys().press(NamedKey::insert).press(ctrl('R')).press(NamedKey::insert), "", 0, true, "?"},
    {"Tab places blanks up to the next multiple of 8",
     Keys().type("ab").press(ctrl('I')).type("c").press(ctrl('I')), "ab      c       ", 16, false,
     "? ab      c"},
    {"Tab at a multiple of 8 places 8 blanks", Keys().press(ctrl('I')).type("x"), "        x", 9, false,
     "?         x"},
    {"Tab in insert mode inserts its blanks",
     Keys().type("abc").press(NamedKey::home).press(NamedKey::insert).press(ctrl('I')), "        abc", 8,
     true, "?         abc"},
    {"function keys are ignored",
     Keys().type("a").press(NamedKey::f1).press(NamedKey::f10).press(NamedKey::f11)
         .press(NamedKey::f12).press(NamedKey::f5, mod_shift).press(NamedKey::f3, mod_alt),
     "a", 1, false, "? a"},
    {"PgUp, PgDn, Ctrl+PgUp, Shift+Tab, Ctrl+2, Ctrl+PrtSc, Alt+digit, minus, equals are ignored",
     Keys().type("a").press(NamedKey::page_up).press(NamedKey::page_down)
         .press(NamedKey::page_up, mod_ctrl).press(NamedKey::back_tab).press(byte(0))
         .press(NamedKey::print_screen, mod_ctrl).press(byte('7', mod_alt)).press(byte('-', mod_alt))
         .press(byte('=', mod_alt)).press(NamedKey::shift),
     "a", 1, false, "? a"},
    {"beep keys beep and change nothing",
     Keys().type("a").press(NamedKey::up).press(NamedKey::down).press(NamedKey::home, mod_ctrl)
         .press(NamedKey::page_down, mod_ctrl).press(byte('x', mod_alt)).press(ctrl('G'))
         .press(ctrl('L')).press(byte(30)).press(byte(31)).press(NamedKey::f11, mod_shift)
         .press(NamedKey::f12, mod_ctrl).press(NamedKey::f11, mod_alt).press(byte(254))
         .press(byte(255)),
     "a", 1, false, "? a", 14},
    {"Ctrl with a letter byte acts as its control byte",
     Keys().type("abc").press(byte('k', mod_ctrl)).press(byte('E', mod_ctrl)).press(byte('d', mod_ctrl)),
     "\x04", 1, false, "? \x04"},
    {"bytes up to 253 are characters", Keys().type("\x7F\xB3\xFD"), "\x7F\xB3\xFD", 3, false,
     "? \x7F\xB3\xFD"},
};

// GoogleTest finds this by the type of its argument and then shows the case name in its messages
// instead of a dump of the object's bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTable, LineCursorInsertFlagAndRow) {
    const EditCase& c = GetParam();
    Rig rig;
    rig.screen.print_text("? ");
    LineEditor editor(rig.console);
    rig.feed(editor, c.keys);
    EXPECT_EQ(editor.line(), c.line);
    EXPECT_EQ(editor.cursor(), c.cursor);
    EXPECT_EQ(editor.insert_mode(), c.insert);
    // The row is compared besides the line because an edit can be right in memory and still leave
    // old cells on the screen, such as the last character after a deletion.
    EXPECT_EQ(row_trimmed(rig.screen, 1), c.row);
    EXPECT_EQ(rig.screen.cursor_row(), 1);
    // Holds because the prompt and the longest line of the table, 16 bytes, stay well short of
    // column 80.
    EXPECT_EQ(rig.screen.cursor_column(), 3 + static_cast<int>(c.cursor));
    EXPECT_EQ(rig.device.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditTable, ::testing::ValuesIn(edit_cases),
                         [](const auto& info) { return case_name(info.param.name); });

// Which keys leave insert mode before they act.
struct InsertFlagCase {
    const char* name;
    KeyEvent key;
    bool insert_after;
};

// Keys that move the cursor, erase to the end or erase the whole line leave insert mode, and so do
// Enter and the line feed, although the line feed changes nothing else. Keys that place
// characters, delete one byte, are ignored or beep keep it, as does Ctrl+T.
const InsertFlagCase insert_flag_cases[] = {
    {"character", byte('x'), true},
    {"Ctrl+A glyph", ctrl('A'), true},
    {"Enter", byte(13), false},
    {"line feed", byte(10), false},
    {"Backspace", byte(8), true},
    {"Del", named(NamedKey::del), true},
    {"Left", named(NamedKey::left), false},
    {"Ctrl+]", byte(29), false},
    {"Right", named(NamedKey::right), false},
    {"Ctrl+\\", byte(28), false},
    {"Home", named(NamedKey::home), false},
    {"Ctrl+K", ctrl('K'), false},
    {"End", named(NamedKey::end), false},
    {"Ctrl+N", ctrl('N'), false},
    {"Ctrl+Left", named(NamedKey::left, mod_ctrl), false},
    {"Ctrl+B", ctrl('B'), false},
    {"Ctrl+Right", named(NamedKey::right, mod_ctrl), false},
    {"Ctrl+F", ctrl('F'), false},
    {"Ctrl+End", named(NamedKey::end, mod_ctrl), false},
    {"Ctrl+E", ctrl('E'), false},
    {"Esc", byte(27), false},
    {"Ctrl+U", ctrl('U'), false},
    {"Tab", byte(9), true},
    {"Ctrl+T", ctrl('T'), true},
    {"F1", named(NamedKey::f1), true},
    {"PgUp", named(NamedKey::page_up), true},
    {"Up (beep)", named(NamedKey::up), true},
    {"Ctrl+G (beep)", ctrl('G'), true},
};

TEST(LineEditorInsertFlag, KeysThatLeaveInsertMode) {
    for (const auto& c : insert_flag_cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        LineEditor editor(rig.console);
        // Two Left presses put the cursor at offset 2 of "abcd", so moves and deletions have bytes
        // on both sides to act on. Insert has to come after them, because Left itself would switch
        // the mode off again.
        rig.feed(editor, Keys().type("abcd").press(NamedKey::left).press(NamedKey::left)
                             .press(NamedKey::insert).press(c.key));
        EXPECT_EQ(editor.insert_mode(), c.insert_after);
    }
}

TEST(LineEditorInsertFlag, InsOnlyInvertsAndEnterReportsTheEnd) {
    Rig rig;
    LineEditor editor(rig.console);
    EXPECT_FALSE(editor.take(named(NamedKey::insert)));
    EXPECT_TRUE(editor.insert_mode());
    EXPECT_FALSE(editor.take(ctrl('R')));
    EXPECT_FALSE(editor.insert_mode());
    // take returns true at Enter, which is how the caller learns that the line is finished. The
    // checks above show that a key which only flips the flag returns false.
    EXPECT_TRUE(editor.take(byte(13)));
}

TEST(LineEditorLabels, CtrlTShowsAndHidesTheKeyLabelLine) {
    Rig rig;
    rig.screen.print_text("? ");
    LineEditor editor(rig.console);
    // The labels go to row 25, outside the rows that the line uses, so the cursor has to come back
    // to where it was: row 1, column 3 + 2 = 5.
    rig.feed(editor, Keys().type("ab").press(ctrl('T')));
    EXPECT_TRUE(rig.screen.key_labels_on());
    EXPECT_EQ(row_trimmed(rig.screen, 25),
              "1       2       3       4       5       6       7       8       9       10");
    EXPECT_EQ(rig.screen.cursor_row(), 1);
    EXPECT_EQ(rig.screen.cursor_column(), 5);
    // The "c" typed after the second Ctrl+T has to follow "ab", which shows that drawing and
    // removing the labels did not disturb the line or the cursor.
    rig.feed(editor, Keys().press(ctrl('T')).type("c"));
    EXPECT_FALSE(rig.screen.key_labels_on());
    EXPECT_EQ(row_trimmed(rig.screen, 25), "");
    EXPECT_EQ(editor.line(), "abc");
}

// The 255-byte limit: a full line refuses more, and characters typed ahead
// are placed or refused as one group.
struct LimitCase {
    const char* name;
    bool groups;            // false: redirected input hands over one byte at a time
    // These have to fit without a beep, since the beeps expected are counted over the whole case.
    std::size_t typed_first;  // typed one at a time
    Keys then;
    std::size_t length;
    int beeps;
};

// A group counts by the length it would lead to: 250 + 6 = 256 is refused as a whole, 250 + 5 =
// 255 is placed. Without groups the same 6 bytes are judged singly, so 5 are placed and only the
// sixth beeps. A Tab at 250 would go to 256, the next multiple of 8, so none of its 6 blanks is
// placed. Overwriting at the start of a full line keeps its length at 255 and is allowed, while
// inserting there is not.
const LimitCase limit_cases[] = {
    {"255 single characters fit", true, 254, Keys().type("x"), 255, 0},
    {"a 256th character is refused", true, 255, Keys().type("y"), 255, 1},
    {"a group that would pass 255 is refused whole", true, 250, Keys().group("123456"), 250, 1},
    {"a group that just fits is placed", true, 250, Keys().group("12345"), 255, 0},
    {"without groups the bytes fill the line one by one", false, 250, Keys().group("123456"), 255, 1},
    {"Right arrow at the end of a full line is refused", true, 255, Keys().press(NamedKey::right), 255,
     1},
    {"Tab that would pass 255 is refused whole", true, 250, Keys().press(ctrl('I')), 250, 1},
    {"overwriting inside a full line is allowed", true, 255,
     Keys().press(NamedKey::home).group("abc"), 255, 0},
    {"inserting into a full line is refused", true, 255,
     Keys().press(NamedKey::home).press(NamedKey::insert).type("a"), 255, 1},
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LimitTable : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitTable, LengthAndBeeps) {
    const LimitCase& c = GetParam();
    Rig rig;
    // Set before the first key is fed, so both parts of the case are handed over in the same way.
    rig.device.groups = c.groups;
    LineEditor editor(rig.console);
    // Sent as single batches on purpose: as one group, the bytes would be tested against the limit
    // together.
    rig.feed(editor, Keys().type(std::string(c.typed_first, 'x')));
    rig.feed(editor, c.then);
    EXPECT_EQ(editor.line().size(), c.length);
    EXPECT_EQ(rig.device.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Limit, LimitTable, ::testing::ValuesIn(limit_cases),
                         [](const auto& info) { return case_name(info.param.name); });

TEST(LineEditorLimit, RefusedGroupLeavesLineAndScreenAsTheyWere) {
    Rig rig;
    LineEditor editor(rig.console);
    // Insert comes after Home because Home leaves insert mode. With the flag on, 3 more bytes
    // would make 253 + 3 = 256; when overwriting at the start they would have fitted.
    rig.feed(editor, Keys().type(std::string(253, 'x')).press(NamedKey::home).press(NamedKey::insert));
    rig.feed(editor, Keys().group("abc"));
    EXPECT_EQ(editor.line(), std::string(253, 'x'));
    EXPECT_EQ(editor.cursor(), 0u);
    // This rig prints no prompt, so the line starts in column 1 and the first 80 of its bytes fill
    // the row.
    EXPECT_EQ(row_trimmed(rig.screen, 1), std::string(80, 'x'));
    rig.feed(editor, Keys().group("ab"));  // the same keys one fewer fit
    // The two bytes stand before the old line, so the refusal has kept the insert mode and the
    // cursor as well as the line.
    EXPECT_EQ(editor.line(), "ab" + std::string(253, 'x'));
}

// A long line wraps at column 80 and scrolls like any output; edits redraw
// it across its rows.
std::string pattern(std::size_t n) {
    // Neighbouring letters differ, so a line drawn one cell too far left or right does not match.
    // A run of one letter would hide such a shift.
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

struct BottomRig : Rig {
    BottomRig() {
        // One line end fewer than scroll_bottom brings the cursor from row 1 down to the last row
        // that scrolls, without scrolling yet. The tests rely on the scroll count still being 0.
        for (int i = 1; i < TextScreen::scroll_bottom; ++i) screen.end_line();
        screen.print_text("? ");  // row 24, column 3
    }
};

TEST(LineEditorWrap, LongLineScrollsAndFollowsItsStartRow) {
    BottomRig rig;
    LineEditor editor(rig.console);
    const std::string typed = pattern(100);
    rig.feed(editor, Keys().type(typed));
    // The prompt and 78 bytes fill row 24, and the 79th byte scrolls the screen once. The other 22
    // bytes are then on row 24, which puts the cursor in column 23.
    EXPECT_EQ(rig.screen.scroll_count(), 1u);
    EXPECT_EQ(row_trimmed(rig.screen, 23), "? " + typed.substr(0, 78));
    EXPECT_EQ(row_trimmed(rig.screen, 24), typed.substr(78));
    EXPECT_EQ(rig.screen.cursor_row(), 24);
    EXPECT_EQ(rig.screen.cursor_column(), 23);

    rig.feed(editor, Keys().press(NamedKey::home));
    // The line began on row 24 but has moved up with the scroll. An editor that kept the old row
    // number would go to the wrong row here and redraw over the tail.
    EXPECT_EQ(rig.screen.cursor_row(), 23);
    EXPECT_EQ(rig.screen.cursor_column(), 3);

    rig.feed(editor, Keys().press(NamedKey::del));  // every later byte moves back one cell
    EXPECT_EQ(row_trimmed(rig.screen, 23), "? " + typed.substr(1, 78));
    EXPECT_EQ(row_trimmed(rig.screen, 24), typed.substr(79));
    // Before the deletion the last of the 100 bytes stood in this cell. The line now has 21 bytes
    // on the row, so the cell must be blanked and not just left out of the redraw.
    EXPECT_EQ(rig.screen.cell(24, 22).ch, ' ');
    EXPECT_EQ(rig.screen.scroll_count(), 1u);
}

TEST(LineEditorWrap, InsertingPushesTheTailOntoTheNextRow) {
    Rig rig;
    rig.screen.print_text("? ");
    LineEditor editor(rig.console);
    const std::string typed = pattern(78);  // fills row 1 to column 80
    rig.feed(editor, Keys().type(typed));
    EXPECT_EQ(rig.screen.cursor_row(), 1);
    // A full row does not move the cursor to the next one at once. It waits in the pending column,
    // and row 2 stays empty until another byte is placed.
    EXPECT_EQ(rig.screen.cursor_column(), TextScreen::pending_column);
    EXPECT_EQ(row_trimmed(rig.screen, 2), "");

    rig.feed(editor, Keys().press(NamedKey::home).press(NamedKey::insert).type("XY"));
    // With "XY" the line has 80 bytes and row 1 has room for 78 of them, so the last two of the
    // old text move on to row 2. The cursor stays after the inserted bytes, at offset 2 in column
    // 5.
    EXPECT_EQ(row_trimmed(rig.screen, 1), "? XY" + typed.substr(0, 76));
    EXPECT_EQ(row_trimmed(rig.screen, 2), typed.substr(76));
    EXPECT_EQ(rig.screen.cursor_row(), 1);
    EXPECT_EQ(rig.screen.cursor_column(), 5);

    rig.feed(editor, Keys().press(NamedKey::end));
    // Offset 80 is 2 bytes past the 78 that row 1 holds, hence column 3 of row 2.
    EXPECT_EQ(rig.screen.cursor_row(), 2);
    EXPECT_EQ(rig.screen.cursor_column(), 3);
}

TEST(LineEditorWrap, CharacterAfterColumn80OnRow24ScrollsAndBackspaceBlanksIt) {
    BottomRig rig;
    LineEditor editor(rig.console);
    rig.feed(editor, Keys().type(pattern(78)));
    // Filling the last cell of row 24 must not scroll yet; the scroll waits for the next
    // character.
    EXPECT_EQ(rig.screen.scroll_count(), 0u);
    EXPECT_EQ(rig.screen.cursor_column(), TextScreen::pending_column);

    rig.feed(editor, Keys().type("Z"));
    EXPECT_EQ(rig.screen.scroll_count(), 1u);
    EXPECT_EQ(row_trimmed(rig.screen, 23), "? " + pattern(78));
    EXPECT_EQ(row_trimmed(rig.screen, 24), "Z");

    rig.feed(editor, Keys().press(ctrl('H')));
    EXPECT_EQ(row_trimmed(rig.screen, 24), "");
    // Deleting the "Z" takes the cursor back to the pending column of the row above. The scroll is
    // not undone: the count stays at 1, so the line now ends on row 23.
    EXPECT_EQ(rig.screen.cursor_row(), 23);
    EXPECT_EQ(rig.screen.cursor_column(), TextScreen::pending_column);
    EXPECT_EQ(rig.screen.scroll_count(), 1u);
}

TEST(LineEditorWrap, LineStartingInThePendingColumnBeginsOnTheNextRow) {
    Rig rig;
    // 78 dashes and the 2 bytes of the prompt make exactly 80 cells, so the editor is built while
    // the cursor waits in the pending column.
    rig.screen.print_text(std::string(78, '-') + "? ");  // "? " ends in column 80
    LineEditor editor(rig.console);
    EXPECT_EQ(editor.start_column(), TextScreen::pending_column);
    rig.feed(editor, Keys().type("12").press(NamedKey::home));
    EXPECT_EQ(row_trimmed(rig.screen, 2), "12");
    // Home goes to the cell of the first byte, row 2 column 1, not to the pending column where the
    // cursor stood when the line began. Only after Esc, when no byte is left, does the cursor
    // return there.
    EXPECT_EQ(rig.screen.cursor_row(), 2);
    EXPECT_EQ(rig.screen.cursor_column(), 1);
    rig.feed(editor, Keys().press(byte(27)));
    EXPECT_EQ(row_trimmed(rig.screen, 2), "");
    EXPECT_EQ(rig.screen.cursor_row(), 1);
    EXPECT_EQ(rig.screen.cursor_column(), TextScreen::pending_column);
}

// read_line: the key wait, Enter, and the endings during an entry.
struct ReadRig : Rig {
    ReadRig() { screen.print_text("? "); }
};

TEST(ReadLine, HandsBackTheLineAtEnterAndShowsTheCursorWhileWaiting) {
    ReadRig rig;
    // The device plays each of these calls as one arrival, so read_line waits three times: before
    // "ab", after it, and after Left. The cursor is in columns 3, 5 and 4 at those moments.
    rig.device.type("ab").press(named(NamedKey::left)).type("\r");
    EXPECT_EQ(read_line(rig.console), "ab");
    ASSERT_EQ(rig.device.cursor_at_wait.size(), 3u);
    EXPECT_EQ(rig.device.cursor_at_wait[0], (ScriptedDevice::CursorAt{1, 3}));
    EXPECT_EQ(rig.device.cursor_at_wait[1], (ScriptedDevice::CursorAt{1, 5}));
    EXPECT_EQ(rig.device.cursor_at_wait[2], (ScriptedDevice::CursorAt{1, 4}));
    EXPECT_TRUE(rig.device.last_cursor_visible);
    // The entry's line end starts from the row of the cursor.
    EXPECT_EQ(rig.screen.cursor_row(), 1);
}

TEST(ReadLine, EnterOnTheFirstRowOfAWrappedLineLeavesTheCursorOnThatRow) {
    ReadRig rig;
    // 90 bytes after the prompt cover two rows, 78 on the first and 12 on the second. Home brings
    // the cursor back to row 1, and Enter must hand back the whole line without first going to its
    // end.
    rig.device.type(pattern(90)).press(named(NamedKey::home)).type("\r");
    EXPECT_EQ(read_line(rig.console), pattern(90));
    EXPECT_EQ(rig.screen.cursor_row(), 1);
}

TEST(ReadLine, EndOfInputIsInputPastEndAtTheStepSite) {
    ReadRig rig;
    // Two different values that are easy to recognise, so the last check proves that the ending
    // took its site from the console.
    rig.console.step_site = ErrorSite{0x1234, 0x0042};
    rig.device.type("12");  // then the script runs out
    // expected_ending runs the call and hands back the ProgramEnding that came out of it. The "12"
    // typed before the end of input is not accepted as a line.
    const ProgramEnding e = testing::expected_ending([&] { read_line(rig.console); });
    EXPECT_EQ(e.kind, EndingKind::run_time_error);
    EXPECT_EQ(e.number, ErrorNumber::input_past_end);
    EXPECT_EQ(e.site, (ErrorSite{0x1234, 0x0042}));
}

TEST(ReadLine, CtrlCPutsTheCursorAfterTheLastByteThenBreaks) {
    ReadRig rig;
    // Home comes first so that the cursor is away from the end of the line. Without the move that
    // Ctrl+C makes, it would still be in column 3 instead of 3 + 3 = 6.
    rig.device.type("abc").press(named(NamedKey::home)).press(ctrl('C'));
    EXPECT_EQ(testing::expected_ending([&] { read_line(rig.console); }).kind, EndingKind::break_key);
    EXPECT_EQ(rig.screen.cursor_row(), 1);
    EXPECT_EQ(rig.screen.cursor_column(), 6);
}

TEST(ReadLine, BreakKeyTakenByTheWatcherEndsAtTheNextPoll) {
    ReadRig rig;
    // The request is there before any key is read, so read_line ends without placing a byte of
    // "abc": the cursor is still in column 3 behind the prompt.
    rig.device.queue_request(Request::break_key);
    rig.device.type("abc\r");
    EXPECT_EQ(testing::expected_ending([&] { read_line(rig.console); }).kind, EndingKind::break_key);
    EXPECT_EQ(rig.screen.cursor_column(), 3);
}

TEST(ReadLine, ListenerSeesOnlyTheAcceptedLine) {
    ReadRig rig;
    testing::ScreenRecorder recorder;
    rig.screen.set_listener(&recorder);
    // The "1" is deleted, and the "x" overwrites the "2" after Home. The listener must get neither
    // of them, nor the redraws, but only the text that was there at Enter.
    rig.device.type("1").press(ctrl('H')).type("2").press(named(NamedKey::home)).type("x\r");
    EXPECT_EQ(read_line(rig.console), "x");
    EXPECT_EQ(recorder.text, "x");
    // The listener is kept from the keystrokes during the entry and has to be back in place
    // afterwards, or later output would not reach it.
    rig.screen.put_char('!');  // listening goes on after the entry
    EXPECT_EQ(recorder.text, "x!");
}

TEST(ReadLine, ListenerSeesTheLineTypedSoFarWhenTheProgramEnds) {
    ReadRig rig;
    testing::ScreenRecorder recorder;
    rig.screen.set_listener(&recorder);
    rig.device.type("ab").press(ctrl('C'));
    EXPECT_THROW(read_line(rig.console), ProgramEnding);
    // The entry ends here with an exception instead of a return. The "ab" must still have been
    // reported, and the listener must be back for what the program prints last.
    rig.screen.put_char('*');
    EXPECT_EQ(recorder.text, "ab*");
}

TEST(ReadLine, ListenerSeesAWrapOfTheLine) {
    Rig rig;
    // 76 dashes and the prompt fill 78 cells, which leaves room for "12"; the "345" goes to row 2.
    // The listener is set after this output, so its text starts with the line itself and shows the
    // wrap as a line end.
    rig.screen.print_text(std::string(76, '-') + "? ");
    testing::ScreenRecorder recorder;
    rig.screen.set_listener(&recorder);
    rig.device.type("12345\r");
    EXPECT_EQ(read_line(rig.console), "12345");
    EXPECT_EQ(recorder.text, "12\n345");
}

}  // namespace
}  // namespace dipcalc
