// What each key does in the line editor, and whether it sets insert mode off
// before it acts.
#pragma once

#include <cstddef>

#include "console/key_event.h"

namespace dipcalc {

enum class EditAction : std::uint8_t {
    place,          // the key's byte goes into the line
    finish,         // Enter
    line_feed,      // does nothing but set insert mode off
    backspace,
    delete_char,
    left,
    right,
    home,
    end,
    word_left,
    word_right,
    delete_to_end,
    erase_line,
    toggle_insert,
    tab,
    break_key,      // Ctrl+C
    toggle_labels,  // Ctrl+T
    ignore,
    beep,
    end_of_input,   // redirected standard input is exhausted
};

// What one key does, decided once: its action and, for EditAction::place,
// the byte it puts into the line.
struct KeyEdit {
    EditAction action = EditAction::ignore;
    std::uint8_t byte = 0;
};

KeyEdit key_edit(const KeyEvent& key);

// The keys that move the cursor, finish or erase the line leave insert mode.
bool sets_insert_off(EditAction action);

// The blanks a Tab places with the cursor at `cursor`: up to the next
// multiple of 8, so 1 to 8.
constexpr std::size_t tab_blanks(std::size_t cursor) { return 8 - cursor % 8; }

// The bytes a key adds to a line of `length` bytes with the cursor at its
// end, as a paste types it: a character one, a Tab its blanks, the Right
// arrow one blank; a key that places nothing adds none.
std::size_t bytes_added_at_end(const KeyEvent& key, std::size_t length);

}  // namespace dipcalc
