/*
 * Decides how many screen rows a window can show and, for one too small, wraps a notice word by
 * word to the window's width.
 */
#include "terminal/output/size_notice.h"

#include <string_view>

#include "console/text_screen.h"

namespace dipcalc {

int rows_shown_in(TerminalSize size) {
    if (size.columns < TextScreen::columns || size.rows < TextScreen::scroll_bottom) return 0;
    return size.rows >= TextScreen::rows ? TextScreen::rows : TextScreen::scroll_bottom;
}

std::vector<std::string> size_notice_rows(TerminalSize size) {
    const std::string notice = "dipcalc needs a window of at least 80x24 (this one is " +
                               std::to_string(size.columns) + "x" + std::to_string(size.rows) + ")";
    const std::string_view text = notice;
    const std::size_t width = size.columns > 0 ? static_cast<std::size_t>(size.columns) : text.size();
    std::vector<std::string> rows(1);
    std::size_t start = 0;
    // At width 20, "dipcalc needs a" takes 15 columns; a blank and "window" would make 22, so
    // "window" opens the second row.
    while (start < text.size()) {
        std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) blank = text.size();
        const std::string_view word = text.substr(start, blank - start).substr(0, width);
        start = blank + 1;
        if (!rows.back().empty() && rows.back().size() + 1 + word.size() > width) {
            // Words left over once the window's rows are used up are dropped; a height of zero or
            // less sets no limit.
            if (size.rows > 0 && rows.size() >= static_cast<std::size_t>(size.rows)) break;
            rows.emplace_back();
        }
        if (!rows.back().empty()) rows.back() += ' ';
        rows.back() += word;
    }
    return rows;
}

}  // namespace dipcalc
