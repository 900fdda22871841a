// What each key does in the line editor, and whether it sets insert mode off
// before it acts.
#pragma once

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

}  // namespace dipcalc
