#include "console/line_editor.h"

#include <algorithm>

#include "console/endings.h"

namespace dipcalc {

namespace {

constexpr int columns = TextScreen::columns;

// Ctrl+Left and Ctrl+Right move over words of letters and digits.
bool in_word(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

}  // namespace

LineEditor::LineEditor(Console& console)
    : console_(console),
      start_row_(console.screen.cursor_row()),
      start_column_(console.screen.cursor_column()),
      scrolls_at_start_(console.screen.scroll_count()) {
    line_.reserve(max_length);
    tell_listener();
}

void LineEditor::tell_listener() { console_.screen.entry_edited({start_column_, line_}); }

// The line's rows move up with every scroll made while it is drawn.
int LineEditor::start_row() const {
    return start_row_ - static_cast<int>(console_.screen.scroll_count() - scrolls_at_start_);
}

// The cell of a byte of the line. Right after a byte drawn in column 80, at
// the end of what is drawn, the place is the pending column 81 of that row:
// the next row exists only once a byte goes there (it may have to scroll in).
LineEditor::Place LineEditor::place_of(std::size_t index, std::size_t drawn_length) const {
    const int linear = start_column_ - 1 + static_cast<int>(index);
    const int row = start_row() + linear / columns;
    if (index >= drawn_length && linear > 0 && linear % columns == 0) {
        return {row - 1, TextScreen::pending_column};
    }
    return {row, linear % columns + 1};
}

void LineEditor::show_cursor() {
    const Place p = place_of(cursor_, line_.size());
    console_.screen.move_cursor(p.row, p.column);
}

bool LineEditor::take(const KeyEvent& key) {
    const KeyEdit edit = key_edit(key);
    if (sets_insert_off(edit.action)) insert_ = false;
    if (edit.action == EditAction::finish) {
        show_cursor();
        return true;
    }
    act(edit);
    return false;
}

void LineEditor::act(const KeyEdit& edit) {
    switch (edit.action) {
        case EditAction::place: place_typed(edit.byte); break;
        case EditAction::finish:
        case EditAction::line_feed:
        case EditAction::ignore: break;
        case EditAction::backspace:
            if (cursor_ > 0) {
                --cursor_;
                erase_range(cursor_, cursor_ + 1);
            } else if (!line_.empty()) {
                erase_range(0, 1);  // at the start it takes the byte under the cursor
            }
            break;
        case EditAction::delete_char:
            if (cursor_ < line_.size()) erase_range(cursor_, cursor_ + 1);
            break;
        case EditAction::left:
            if (cursor_ > 0) --cursor_;
            break;
        case EditAction::right:
            if (cursor_ < line_.size()) {
                ++cursor_;
            } else {
                place_bytes(" ");
            }
            break;
        case EditAction::home: cursor_ = 0; break;
        case EditAction::end: cursor_ = line_.size(); break;
        case EditAction::word_left: cursor_ = previous_word_start(); break;
        case EditAction::word_right: cursor_ = next_word_start(); break;
        case EditAction::delete_to_end: erase_range(cursor_, line_.size()); break;
        case EditAction::erase_line:
            cursor_ = 0;
            erase_range(0, line_.size());
            break;
        case EditAction::toggle_insert: insert_ = !insert_; break;
        case EditAction::tab: place_bytes(std::string(tab_blanks(cursor_), ' ')); break;
        case EditAction::break_key:
            cursor_ = line_.size();
            show_cursor();
            break_end();
        case EditAction::toggle_labels: console_.screen.toggle_key_labels(); break;
        case EditAction::beep: console_.device.beep(); break;
        case EditAction::end_of_input: raise_error(ErrorNumber::input_past_end, console_.step_site);
    }
    show_cursor();
}

// Characters typed while others wait arrive as one group, placed or refused
// whole.
void LineEditor::place_typed(std::uint8_t first) {
    std::string group(1, static_cast<char>(first));
    ConsoleDevice& device = console_.device;
    if (device.groups_typed_ahead()) {
        while (const KeyEvent* next = device.peek_key()) {
            const KeyEdit edit = key_edit(*next);
            if (edit.action != EditAction::place) break;
            group += static_cast<char>(edit.byte);
            device.take_key();
        }
    }
    place_bytes(group);
}

void LineEditor::place_bytes(std::string_view bytes) {
    const std::size_t old_length = line_.size();
    const std::size_t new_length =
        insert_ ? old_length + bytes.size() : std::max(old_length, cursor_ + bytes.size());
    if (new_length > max_length) {
        console_.device.beep();
        return;
    }
    const std::size_t from = cursor_;
    if (insert_) {
        line_.insert(cursor_, bytes);
    } else {
        line_.replace(cursor_, std::min(bytes.size(), old_length - cursor_), bytes);
    }
    cursor_ += bytes.size();
    redraw_from(from, old_length);
}

void LineEditor::erase_range(std::size_t from, std::size_t to) {
    const std::size_t old_length = line_.size();
    line_.erase(from, to - from);
    redraw_from(from, old_length);
}

// Draws the line again from a byte on, with blanks over bytes that are gone.
void LineEditor::redraw_from(std::size_t index, std::size_t old_length) {
    TextScreen& screen = console_.screen;
    const Place p = place_of(index, old_length);
    screen.move_cursor(p.row, p.column);
    for (std::size_t i = index; i < line_.size(); ++i) {
        screen.edit_char(static_cast<std::uint8_t>(line_[i]));
    }
    for (std::size_t i = std::max(index, line_.size()); i < old_length; ++i) screen.edit_char(' ');
    tell_listener();
}

std::size_t LineEditor::previous_word_start() const {
    std::size_t i = cursor_;
    while (i > 0 && !in_word(line_[i - 1])) --i;
    while (i > 0 && in_word(line_[i - 1])) --i;
    return i;
}

std::size_t LineEditor::next_word_start() const {
    std::size_t i = cursor_;
    while (i < line_.size() && in_word(line_[i])) ++i;
    while (i < line_.size() && !in_word(line_[i])) ++i;
    return i;
}

std::string read_line(Console& console) {
    LineEditor editor(console);
    // A transcript shows the line as it was accepted, not the edits made to it.
    const auto hand_line_to_listener = [&console, &editor] {
        console.screen.entry_accepted({editor.start_column(), editor.line()});
    };
    try {
        for (;;) {
            break_poll(console);
            if (auto key = console.device.take_key()) {
                if (editor.take(*key)) break;
            } else {
                editor.show_cursor();
                console.device.wait_for_input(console.screen, /*cursor_visible=*/true);
            }
        }
    } catch (...) {
        hand_line_to_listener();
        throw;
    }
    hand_line_to_listener();
    return std::string(editor.line());
}

}  // namespace dipcalc
