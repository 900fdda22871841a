/*
 * Rebuilds an entry's text from the screen's cells, read onward from where its start stands now,
 * then cut to the part in use.
 */
#include "terminal/output/entry_on_screen.h"

#include <algorithm>

#include "console/line_editor.h"

namespace dipcalc {

std::optional<std::string> entry_on_screen(const TextScreen& screen, const ScreenPlace& start, bool to_cursor) {
    constexpr int columns = TextScreen::columns;
    // Noted at row 20 with 3 scrolls since, the start is now at row 17.
    const int top = start.row - static_cast<int>(screen.scroll_count() - start.scrolls);
    if (top < 1) return std::nullopt;

    std::string bytes;
    std::size_t length = 0;
    for (std::size_t i = 0; i < LineEditor::max_length; ++i) {
        const int linear = start.column - 1 + static_cast<int>(i);
        const int row = top + linear / columns;
        if (row > TextScreen::scroll_bottom) break;
        const std::uint8_t ch = screen.cell(row, linear % columns + 1).ch;
        bytes += static_cast<char>(ch);
        if (ch != ' ') length = i + 1;
    }
    if (to_cursor) {
        // From row 10, column 75, a cursor at row 11, column 5 gives 80 + 5 - 75 = 10; one before
        // the start counts as 0.
        const int cursor = (screen.cursor_row() - top) * columns + screen.cursor_column() - start.column;
        length = std::max(length, static_cast<std::size_t>(std::clamp(cursor, 0, static_cast<int>(bytes.size()))));
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace dipcalc
