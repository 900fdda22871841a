// The one 25x80 colour text screen: cells, cursor, current colours, the
// scrolling region of rows 1 to 24 and the key-label line on row 25.
// A pure model: it never touches a file descriptor.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dipcalc {

struct Cell {
    std::uint8_t ch = ' ';     // code page 437 byte
    std::uint8_t attr = 0x07;  // foreground in bits 0-3, background in bits 4-6
    bool operator==(const Cell&) const = default;
};

constexpr std::uint8_t make_attr(int foreground, int background) {
    return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4));
}

// The line of an entry, as the line editor holds it: its bytes go from
// `start_column` on (81: the row after), wrapping at column 80.
struct EntryLine {
    int start_column = 1;
    std::string_view bytes;
};

// Sees what reaches the screen as a stream of text: the transcript writer and
// the printer echo listen here. A wrap at the right margin is a line end too.
// An entry's line is not part of the stream while it is edited: the line
// editor tells the line as it changes, then the line it accepted.
class ScreenListener {
public:
    virtual ~ScreenListener() = default;
    virtual void on_char(std::uint8_t ch) = 0;
    virtual void on_line_end() = 0;
    virtual void on_clear() = 0;
    // The line as it is edited, from the start of the entry on.
    virtual void on_entry_edited(const EntryLine&) {}
    // The line as it was accepted (also when the program ends inside the
    // entry): by default its characters, with a line end where a row of the
    // screen ends, as put_char from the start column would have made them.
    virtual void on_entry_accepted(const EntryLine& line);
};

class TextScreen {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;
    static constexpr int scroll_bottom = 24;   // last row of the scrolling region
    static constexpr int label_row = 25;
    static constexpr int pending_column = 81;  // right after a character in column 80

    TextScreen();

    // The five operations the screens draw with.
    void set_color(int foreground, int background);
    void clear_screen();
    void print_text(std::string_view text);
    void print_line(std::string_view text);
    void tab_to(int column);

    // The two inner operations every character and line end goes through.
    void put_char(std::uint8_t ch);
    void end_line();

    // The key-label line on row 25 (switched by the line editor with Ctrl+T).
    void toggle_key_labels();
    bool key_labels_on() const { return key_labels_; }

    // Read access for the renderer and the tests; rows and columns count from 1.
    const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    std::uint8_t attr() const { return attr_; }
    // How often the scrolling region has moved up since the start: lets the
    // line editor follow the start cell of a line that scrolled.
    std::uint64_t scroll_count() const { return scroll_count_; }
    // Counts every change to the cells or the cursor, so a renderer can tell
    // cheaply whether anything needs drawing.
    std::uint64_t generation() const { return generation_; }

    // The line editor redraws parts of its line in place.
    void move_cursor(int row, int column);

    // The line editor draws its line with edit_char: the cell changes as with
    // put_char, but the listener hears of the line from the editor instead.
    void edit_char(std::uint8_t ch) { put(ch, nullptr); }
    void entry_edited(const EntryLine& line) {
        if (listener_) listener_->on_entry_edited(line);
    }
    void entry_accepted(const EntryLine& line) {
        if (listener_) listener_->on_entry_accepted(line);
    }

    // Listeners see output as text.
    void set_listener(ScreenListener* listener) { listener_ = listener; }

private:
    void put(std::uint8_t ch, ScreenListener* listener);
    void next_line(ScreenListener* listener);
    void scroll_up();

    std::array<std::array<Cell, columns>, rows> cells_{};
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    std::uint8_t attr_ = make_attr(7, 0);
    bool key_labels_ = false;
    std::uint64_t scroll_count_ = 0;
    std::uint64_t generation_ = 0;
    ScreenListener* listener_ = nullptr;
};

}  // namespace dipcalc
