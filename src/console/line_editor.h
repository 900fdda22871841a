// The line editor of an entry: the typed line, edited in place on the screen
// from the cell where it starts, wrapping at column 80 and scrolling like any
// output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/editor_keys.h"
#include "console/key_event.h"

namespace dipcalc {

class LineEditor {
public:
    static constexpr std::size_t max_length = 255;

    // The line starts at the screen cursor (possibly the pending column 81).
    // Every change to the line, and its empty start, reaches the screen's
    // listener as the line edited.
    explicit LineEditor(Console& console);

    // Acts on one key and shows the cursor where the next byte goes. A
    // character key takes the character keys typed ahead after it as one
    // group. Returns true when Enter finished the line. Ctrl+C and the end of
    // redirected input end the program.
    bool take(const KeyEvent& key);

    std::string_view line() const { return line_; }
    std::size_t cursor() const { return cursor_; }
    bool insert_mode() const { return insert_; }
    int start_column() const { return start_column_; }

    // Puts the screen cursor on the editor's cursor.
    void show_cursor();

private:
    struct Place {
        int row;
        int column;
    };
    Place place_of(std::size_t index, std::size_t drawn_length) const;
    int start_row() const;

    void act(const KeyEdit& edit);
    void place_bytes(std::string_view bytes);
    void place_typed(std::uint8_t first);
    void erase_range(std::size_t from, std::size_t to);
    void tell_listener();
    void redraw_from(std::size_t index, std::size_t old_length);
    std::size_t previous_word_start() const;
    std::size_t next_word_start() const;

    Console& console_;
    std::string line_;
    std::size_t cursor_ = 0;
    bool insert_ = false;
    int start_row_;
    int start_column_;
    std::uint64_t scrolls_at_start_;
};

// Runs the editor until Enter and hands back the finished line. The screen's
// listener hears of the line as it is edited, then of the line accepted
// (also when the program ends during the entry).
std::string read_line(Console& console);

}  // namespace dipcalc
