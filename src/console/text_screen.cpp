/*
 * Turns printed text into changes to a grid of cells, wrapping and scrolling as needed, and
 * reports the stream to a listener. Printing, tabbing and line ends all come down to put and
 * next_line, which take the listener as an argument so that a caller can pass none. A full row
 * leaves the cursor in the pending column until the next character or line end moves it on.
 */
#include "console/text_screen.h"

namespace dipcalc {

TextScreen::TextScreen() {
    for (auto& row : cells_) row.fill(Cell{' ', attr_});
}

void TextScreen::set_color(int foreground, int background) {
    attr_ = make_attr(foreground, background);
}

void TextScreen::clear_screen() {
    for (int r = 0; r < scroll_bottom; ++r) cells_[r].fill(Cell{' ', attr_});
    if (key_labels_) {
        key_labels_ = false;  // drawing them again is the toggle's own work
        toggle_key_labels();
    } else {
        cells_[label_row - 1].fill(Cell{' ', attr_});
    }
    cursor_row_ = 1;
    cursor_column_ = 1;
    ++generation_;
    if (listener_) listener_->on_clear();
}

void TextScreen::print_text(std::string_view text) {
    // At column 71 there is room for 10: an 11-character text starts on a new row. From column 1 a
    // longer text simply wraps.
    const int room = columns - (cursor_column_ - 1);
    if (static_cast<int>(text.size()) > room && cursor_column_ != 1) end_line();
    for (char c : text) put_char(static_cast<std::uint8_t>(c));
}

void TextScreen::print_line(std::string_view text) {
    print_text(text);
    end_line();
}

void TextScreen::tab_to(int column) {
    if (column < 1) column = 1;
    // Columns past 80 wrap round, so 85 means 5. A pending cursor at 81 is beyond every target and
    // moves to the next row.
    const int target = ((column - 1) % columns) + 1;
    if (cursor_column_ > target) {
        end_line();
    }
    while (cursor_column_ < target) put_char(' ');
}

void TextScreen::put_char(std::uint8_t ch) { put(ch, listener_); }

void TextScreen::end_line() { next_line(listener_); }

void TextScreen::put(std::uint8_t ch, ScreenListener* listener) {
    // Wrapping waits for the next character, so a text that fills its row and is then ended gives
    // one line end, not two.
    if (cursor_column_ == pending_column) next_line(listener);
    cells_[cursor_row_ - 1][cursor_column_ - 1] = Cell{ch, attr_};
    ++cursor_column_;
    ++generation_;
    if (listener) listener->on_char(ch);
}

void TextScreen::next_line(ScreenListener* listener) {
    cursor_column_ = 1;
    if (cursor_row_ < scroll_bottom) {
        ++cursor_row_;
    } else {
        scroll_up();
    }
    ++generation_;
    if (listener) listener->on_line_end();
}

void TextScreen::scroll_up() {
    // Copying from the top down reads each row before it is overwritten. Row 25 takes no part.
    for (int r = 0; r + 1 < scroll_bottom; ++r) cells_[r] = cells_[r + 1];
    cells_[scroll_bottom - 1].fill(Cell{' ', attr_});
    ++scroll_count_;
}

void TextScreen::toggle_key_labels() {
    key_labels_ = !key_labels_;
    auto& row = cells_[label_row - 1];
    row.fill(Cell{' ', attr_});
    if (key_labels_) {
        for (int k = 1; k <= 10; ++k) {
            const int start = (k - 1) * 8;
            if (k < 10) {
                row[start].ch = static_cast<std::uint8_t>('0' + k);
            } else {
                row[start].ch = '1';
                row[start + 1].ch = '0';
            }
        }
    }
    ++generation_;
}

void TextScreen::move_cursor(int row, int column) {
    if (row == cursor_row_ && column == cursor_column_) return;  // no change to count
    cursor_row_ = row;
    cursor_column_ = column;
    ++generation_;
}

void ScreenListener::on_entry_accepted(const EntryLine& line) {
    int column = line.start_column;
    for (char c : line.bytes) {
        // The same delayed wrap as in put: a line that exactly fills its row reports no line end.
        if (column == TextScreen::pending_column) {
            on_line_end();
            column = 1;
        }
        on_char(static_cast<std::uint8_t>(c));
        ++column;
    }
}

}  // namespace dipcalc
