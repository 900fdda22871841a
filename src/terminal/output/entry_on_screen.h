// Reading back from the screen model the line an entry is editing: the line
// editor draws it from the cell where the output stood when the entry
// began, wrapping at column 80, and its rows move up with every scroll.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/text_screen.h"

namespace dipcalc {

// Where the next output goes: the cursor after the last output, with the
// scroll count at that moment.
struct ScreenPlace {
    int row = 1;
    int column = 1;
    std::uint64_t scrolls = 0;

    static ScreenPlace of_cursor(const TextScreen& screen) {
        return {screen.cursor_row(), screen.cursor_column(), screen.scroll_count()};
    }
};

// The bytes of the line that starts at `start`: up to its last non-blank
// byte, or, with `to_cursor`, to the cursor when that stands further on (typed
// blanks at the end). Nothing when the start has scrolled off the screen.
std::optional<std::string> entry_on_screen(const TextScreen& screen, const ScreenPlace& start, bool to_cursor);

}  // namespace dipcalc
