#include "terminal/output/renderer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "terminal/output/size_notice.h"

namespace dipcalc {

namespace {

void append_csi(std::string& out, int n, char final_byte) {
    out += "\x1b[";
    out += std::to_string(n);
    out += final_byte;
}

// Glyphs of the control bytes are symbols some fonts draw wide: after one
// the terminal's column is not trusted.
bool width_is_certain(std::uint8_t ch) { return ch >= 0x20 && ch != 0x7F; }

// A blank shows only its background: its foreground colour is not seen.
bool looks_alike(const Cell& shown, const Cell& wanted) {
    if (shown == wanted) return true;
    return shown.ch == ' ' && wanted.ch == ' ' && (shown.attr & 0x70) == (wanted.attr & 0x70);
}

// A run of blanks at least this long is erased (ECH, then a cursor move past
// it) rather than written out: the two sequences cost about this many bytes.
constexpr int erase_run_minimum = 8;

}  // namespace

void Renderer::resize(TerminalSize size) {
    size_ = size;
    invalidate();
}

void Renderer::invalidate() {
    needs_clear_ = true;
    notice_shown_ = false;
    row_ = column_ = 0;
    sgr_.reset();
    cursor_shown_.reset();
}

int Renderer::shown_rows() const { return rows_shown_in(size_); }

void Renderer::clear_terminal(std::string& out) {
    // Default colours first: the erase fills with the colours in force. A
    // scrolling region left by another program would make a line feed scroll.
    out += "\x1b[0m\x1b[r\x1b[?7l\x1b[H\x1b[2J";
    out += style_.glyphs.preparation();
    alternate_ = false;
    sgr_.reset();
    row_ = column_ = 1;
    for (auto& row : front_) row.fill(unknown_cell);
    needs_clear_ = false;
}

void Renderer::show_notice(std::string& out) {
    clear_terminal(out);
    set_cursor_shown(false, out);
    const std::vector<std::string> rows = size_notice_rows(size_);
    for (std::size_t i = 0; i < rows.size(); ++i) out += (i > 0 ? "\r\n" : "") + rows[i];
    row_ = column_ = 0;
    needs_clear_ = true;  // the screen is drawn whole once the window fits
    notice_shown_ = true;
}

void Renderer::set_cursor_shown(bool shown, std::string& out) {
    if (cursor_shown_ == shown) return;
    out += shown ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = shown;
}

void Renderer::move_to(int row, int column, std::string& out) {
    if (row_ == row && column_ == column) return;
    if (column == 1 && row_ != 0 && row_ + 1 == row) {
        out += "\r\n";  // the row below exists on the terminal, so this never scrolls
    } else if (column == 1 && row_ == row) {
        out += '\r';
    } else if (row_ == row && column_ != 0 && column > column_) {
        if (column - column_ == 1) {
            out += "\x1b[C";
        } else {
            append_csi(out, column - column_, 'C');
        }
    } else if (row_ == row) {
        append_csi(out, column, 'G');
    } else {
        out += "\x1b[";
        out += std::to_string(row);
        if (column != 1) {
            out += ';';
            out += std::to_string(column);
        }
        out += 'H';
    }
    row_ = row;
    column_ = column;
}

bool Renderer::bridge_gap(const TextScreen& screen, int row, int column, std::string& out) {
    if (row_ != row || column_ == 0 || column <= column_ || !sgr_) return false;
    const int gap = column - column_;
    const std::size_t move_cost = gap == 1 ? 3 : 3 + std::to_string(gap).size();
    std::string glyphs;
    bool alternate = alternate_;
    for (int c = column_; c < column; ++c) {
        const Cell& cell = screen.cell(row, c);
        if (cell.attr != *sgr_ || !width_is_certain(cell.ch)) return false;
        style_.glyphs.append(glyphs, cell.ch, alternate);
        if (glyphs.size() > move_cost) return false;
    }
    out += glyphs;
    alternate_ = alternate;
    column_ = column;
    return true;
}

// The blanks of one background from `column` on. Reverse video (no colour)
// is not erased: an erase fills with the background colour only.
int Renderer::blank_run(const TextScreen& screen, int row, int column) const {
    const Cell& first = screen.cell(row, column);
    if (!style_.erase_blanks || first.ch != ' ') return 0;
    if (style_.colours == ColorMode::monochrome && (first.attr & 0x70) != 0) return 0;
    int run = 0;
    while (column + run <= TextScreen::columns) {
        const Cell& cell = screen.cell(row, column + run);
        if (cell.ch != ' ' || (cell.attr & 0x70) != (first.attr & 0x70)) break;
        ++run;
    }
    return run;
}

// Erases characters in the colours in force and leaves the cursor where it
// stands.
void Renderer::erase_run(const TextScreen& screen, int row, int column, int run, std::string& out) {
    move_to(row, column, out);
    const std::uint8_t attr = screen.cell(row, column).attr;
    append_sgr(out, style_.colours, style_.brown, sgr_, attr);
    sgr_ = attr;
    append_csi(out, run, 'X');
    for (int k = 0; k < run; ++k) front_[row - 1][column - 1 + k] = screen.cell(row, column + k);
}

void Renderer::put_cell(int row, int column, const Cell& cell, std::string& out) {
    move_to(row, column, out);
    append_sgr(out, style_.colours, style_.brown, sgr_, cell.attr);
    sgr_ = cell.attr;
    style_.glyphs.append(out, cell.ch, alternate_);
    front_[row - 1][column - 1] = cell;
    // With autowrap off the cursor stays in the last column after writing there.
    column_ = column < TextScreen::columns && width_is_certain(cell.ch) ? column + 1 : 0;
}

void Renderer::frame(const TextScreen& screen, bool cursor_visible, std::string& out) {
    const int rows = shown_rows();
    if (rows == 0) {
        if (!notice_shown_) show_notice(out);
        return;
    }
    if (needs_clear_) clear_terminal(out);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= TextScreen::columns; ++c) {
            const Cell& want = screen.cell(r, c);
            if (looks_alike(front_[r - 1][c - 1], want)) continue;
            set_cursor_shown(false, out);
            if (const int run = blank_run(screen, r, c); run >= erase_run_minimum) {
                erase_run(screen, r, c, run, out);
                c += run - 1;
                continue;
            }
            bridge_gap(screen, r, c, out);
            put_cell(r, c, want, out);
        }
    }
    style_.glyphs.leave_alternate(out, alternate_);
    if (cursor_visible) {
        move_to(screen.cursor_row(), std::min(screen.cursor_column(), TextScreen::columns), out);
        set_cursor_shown(true, out);
    } else {
        set_cursor_shown(false, out);
    }
}

void Renderer::park(const TextScreen& screen, std::string& out) {
    if (!fits()) {
        out += "\x1b[0m\x1b[?7h\r\n";
        sgr_.reset();
        row_ = column_ = 0;
        set_cursor_shown(true, out);
        return;
    }
    const int row = screen.cursor_row();
    const int column = screen.cursor_column();
    if (column <= TextScreen::columns) {
        move_to(row, column, out);
        out += "\x1b[?7h";
    } else {
        move_to(row, TextScreen::columns, out);
        out += "\x1b[?7h";
        const Cell& last = screen.cell(row, TextScreen::columns);
        append_sgr(out, style_.colours, style_.brown, sgr_, last.attr);
        sgr_ = last.attr;
        style_.glyphs.append(out, last.ch, alternate_);
        row_ = column_ = 0;
    }
    style_.glyphs.leave_alternate(out, alternate_);
    // What follows is written in the screen's colours, as the rest of its
    // row: a light terminal's default colours would show it as a box.
    append_sgr(out, style_.colours, style_.brown, sgr_, screen.attr());
    sgr_.reset();
    needs_clear_ = true;  // a later frame must turn autowrap off again
    set_cursor_shown(true, out);
}

DrawingStyle drawing_style_for(const TerminalCapabilities& caps, ColorMode colours, const CharacterSet& set) {
    return DrawingStyle{colours, caps.back_colour_erase && caps.erases_characters, GlyphEncoding(set, caps)};
}

}  // namespace dipcalc
