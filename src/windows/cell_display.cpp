#include "windows/cell_display.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/text_screen.h"
#include "terminal/output/size_notice.h"

namespace dipcalc {

void CellDisplay::find_window() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!api_.get_buffer_info(output_, info)) {
        // A console that does not say: the screen at the buffer's top.
        origin_ = COORD{0, 0};
        window_ = TerminalSize{TextScreen::rows, TextScreen::columns};
        return;
    }
    origin_ = COORD{info.srWindow.Left, info.srWindow.Top};
    window_ = window_size(info);
    console_colours_ = info.wAttributes;
}

void CellDisplay::show_notice() {
    notice_rows_ = 0;
    // A console may report a window of no cells (or fewer): nothing to draw in.
    if (window_.rows <= 0 || window_.columns <= 0) return;
    const std::vector<std::string> rows = size_notice_rows(window_);
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(window_.rows) * static_cast<std::size_t>(window_.columns));
    for (CHAR_INFO& cell : cells) {
        cell.Char.UnicodeChar = L' ';
        cell.Attributes = console_colours_;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            cells[r * static_cast<std::size_t>(window_.columns) + c].Char.UnicodeChar = static_cast<wchar_t>(rows[r][c]);
        }
    }
    notice_rows_ = static_cast<int>(rows.size());
    SMALL_RECT region{origin_.X, origin_.Y, static_cast<SHORT>(origin_.X + window_.columns - 1),
                      static_cast<SHORT>(origin_.Y + window_.rows - 1)};
    show_cursor(false);
    api_.write_cells(output_, cells.data(), COORD{static_cast<SHORT>(window_.columns), static_cast<SHORT>(window_.rows)},
                     region);
}

void CellDisplay::show_cursor(bool visible) {
    const CONSOLE_CURSOR_INFO cursor{cursor_shape_, visible ? TRUE : FALSE};
    api_.set_cursor(output_, cursor);
}

void CellDisplay::show(const TextScreen& screen, bool cursor_visible) {
    find_window();
    const int shown_rows = rows_shown_in(window_);
    if (shown_rows == 0) {
        show_notice();
        return;
    }
    notice_rows_ = 0;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            CHAR_INFO& out = cells_[(row - 1) * TextScreen::columns + (column - 1)];
            out.Char.UnicodeChar = static_cast<wchar_t>(cp437_to_unicode(cell.ch));
            out.Attributes = cell.attr;
        }
    }
    // On 80x24 the key-label line is left out, as on a terminal.
    SMALL_RECT region{origin_.X, origin_.Y, static_cast<SHORT>(origin_.X + TextScreen::columns - 1),
                      static_cast<SHORT>(origin_.Y + shown_rows - 1)};
    show_cursor(false);
    api_.write_cells(output_, cells_.data(), COORD{TextScreen::columns, TextScreen::rows}, region);
    if (!cursor_visible) return;
    const int column = std::min(screen.cursor_column(), static_cast<int>(TextScreen::columns));
    api_.set_cursor_position(output_, COORD{static_cast<SHORT>(origin_.X + column - 1),
                                            static_cast<SHORT>(origin_.Y + screen.cursor_row() - 1)});
    show_cursor(true);
}

void CellDisplay::begin_plain(const TextScreen& screen) {
    show(screen, false);  // the last screen, which no wait for a key has shown yet
    if (rows_shown_in(window_) == 0) {
        // Below the notice (if the window had room for one), in the console's own colours.
        wrap_pending_ = false;
        api_.set_cursor_position(output_, COORD{origin_.X, static_cast<SHORT>(origin_.Y + notice_rows_)});
        api_.set_text_attribute(output_, console_colours_);
        show_cursor(true);
        return;
    }
    // In the pending column 81 the cursor waits in column 80, as a
    // terminal's does: a CR there stays on the row, a character goes on at
    // the start of the next one.
    wrap_pending_ = screen.cursor_column() == TextScreen::pending_column;
    const int column = std::min(screen.cursor_column(), static_cast<int>(TextScreen::columns));
    api_.set_cursor_position(output_, COORD{static_cast<SHORT>(origin_.X + column - 1),
                                            static_cast<SHORT>(origin_.Y + screen.cursor_row() - 1)});
    api_.set_text_attribute(output_, screen.attr());
    show_cursor(true);
}

void CellDisplay::write_plain(std::string_view text) {
    if (text.empty()) return;
    // The line ends stay control characters; the rest shows its glyph.
    std::wstring wide;
    if (wrap_pending_ && text.front() != '\r' && text.front() != '\n') wide = L"\r\n";
    wrap_pending_ = false;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        wide += byte < 0x20 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(cp437_to_unicode(byte));
    }
    api_.write_text(output_, wide.data(), static_cast<DWORD>(wide.size()));
}

}  // namespace dipcalc
