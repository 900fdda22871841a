#include "terminal/output/renderer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>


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

int Renderer::shown_rows() const {
    if (size_.columns < TextScreen::columns || size_.rows < TextScreen::scroll_bottom) return 0;
    return size_.rows >= TextScreen::rows ? TextScreen::rows : TextScreen::scroll_bottom;
}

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

namespace {

// The notice broken at blanks into rows of the window, so that a narrow
// window still shows all of it; never more rows than the window has, so the
// terminal does not scroll.
std::string wrap_words(std::string_view text, int columns, int rows) {
    const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : text.size();
    std::string out;
    std::string row;
    int rows_used = 1;
    auto end_row = [&] {
        out += row;
        row.clear();
        if (rows > 0 && rows_used >= rows) return false;
        out += "\r\n";
        ++rows_used;
        return true;
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) blank = text.size();
        std::string_view word = text.substr(start, blank - start).substr(0, width);
        start = blank + 1;
        if (!row.empty() && row.size() + 1 + word.size() > width && !end_row()) return out;
        if (!row.empty()) row += ' ';
        row += word;
    }
    out += row;
    return out;
}

}  // namespace

void Renderer::show_notice(std::string& out) {
    const std::string notice = "dipcalc needs a window of at least 80x24 (this one is " +
                               std::to_string(size_.columns) + "x" + std::to_string(size_.rows) + ")";
    clear_terminal(out);
    set_cursor_shown(false, out);
    out += wrap_words(notice, size_.columns, size_.rows);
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

namespace {

constexpr std::array<std::uint32_t, 16> vga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// DOS orders the hues blue-green-red from bit 0; ANSI orders them red-green-blue.
constexpr std::array<int, 8> dos_to_ansi = {0, 4, 2, 6, 1, 5, 3, 7};

int foreground(std::uint8_t attr) { return attr & 0x0F; }
int background(std::uint8_t attr) { return (attr >> 4) & 0x07; }

void append_number(std::string& out, int n) { out += std::to_string(n); }

void append_rgb(std::string& out, int selector, int dos_colour) {
    const std::uint32_t rgb = vga[static_cast<std::size_t>(dos_colour)];
    append_number(out, selector);
    out += ";2;";
    append_number(out, static_cast<int>(rgb >> 16));
    out += ';';
    append_number(out, static_cast<int>((rgb >> 8) & 0xFF));
    out += ';';
    append_number(out, static_cast<int>(rgb & 0xFF));
}

// Brown is the one VGA colour whose hue its ANSI colour (3, a yellow) misses.
constexpr int brown = 6;

void append_cube_entry(std::string& out, int selector, int dos_colour) {
    append_number(out, selector);
    out += ";5;";
    append_number(out, nearest_cube_entry(dos_colour));
}

// On 8/16 colours text on brown may be drawn in another colour (BrownShown).
int shown_foreground(std::uint8_t attr, ColorMode mode, const BrownShown& shown) {
    const bool replaced = mode == ColorMode::ansi16 && background(attr) == brown && shown.text_colour;
    return replaced ? *shown.text_colour : foreground(attr);
}

void append_foreground(std::string& out, ColorMode mode, int colour) {
    if (mode == ColorMode::truecolor) {
        append_rgb(out, 38, colour);
    } else if (mode == ColorMode::palette256 && colour == brown) {
        append_cube_entry(out, 38, colour);
    } else {
        append_number(out, (colour >= 8 ? 90 : 30) + ansi_index(colour));
    }
}

void append_background(std::string& out, ColorMode mode, const BrownShown& shown, int colour) {
    if (mode == ColorMode::truecolor) {
        append_rgb(out, 48, colour);
    } else if ((mode == ColorMode::palette256 || shown.from_cube) && colour == brown) {
        append_cube_entry(out, 48, colour);
    } else {
        append_number(out, 40 + ansi_index(colour));
    }
}

}  // namespace

ColorMode color_mode_for(const TerminalCapabilities& caps, const char* term, const char* no_color,
                         const char* colorterm) {
    if (no_color && *no_color) return ColorMode::monochrome;
    if (caps.described && caps.colours < 8) return ColorMode::monochrome;
    if (caps.direct_colour) return ColorMode::truecolor;
    const bool inside_screen = term && std::string_view(term).starts_with("screen");
    const bool promised =
        colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
    if (promised && !inside_screen) return ColorMode::truecolor;
    return caps.colours >= 256 ? ColorMode::palette256 : ColorMode::ansi16;
}

int nearest_cube_entry(int dos_colour) {
    // The cube's six levels of each primary.
    constexpr std::array<int, 6> levels = {0, 95, 135, 175, 215, 255};
    const std::uint32_t rgb = vga[static_cast<std::size_t>(dos_colour & 15)];
    int entry = 0;
    for (const int shift : {16, 8, 0}) {
        const int value = static_cast<int>((rgb >> shift) & 0xFF);
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - value) < std::abs(levels[best] - value)) best = i;
        entry = entry * 6 + best;
    }
    return 16 + entry;
}

DrawingStyle drawing_style_for(const TerminalCapabilities& caps, ColorMode colours, const CharacterSet& set) {
    return DrawingStyle{colours, caps.back_colour_erase && caps.erases_characters, GlyphEncoding(set, caps)};
}

int ansi_index(int dos_colour) { return dos_to_ansi[static_cast<std::size_t>(dos_colour & 7)]; }

void append_sgr(std::string& out, ColorMode mode, std::optional<std::uint8_t> from, std::uint8_t to) {
    append_sgr(out, mode, BrownShown{}, from, to);
}

void append_sgr(std::string& out, ColorMode mode, const BrownShown& brown_shown, std::optional<std::uint8_t> from,
                std::uint8_t to) {
    if (mode == ColorMode::monochrome) {
        const bool reverse = background(to) != 0;
        if (from && (background(*from) != 0) == reverse) return;
        out += reverse ? "\x1b[7m" : "\x1b[27m";
        return;
    }
    const int shown = shown_foreground(to, mode, brown_shown);
    const bool fg = !from || shown_foreground(*from, mode, brown_shown) != shown;
    const bool bg = !from || background(*from) != background(to);
    if (!fg && !bg) return;
    out += "\x1b[";
    if (fg) append_foreground(out, mode, shown);
    if (fg && bg) out += ';';
    if (bg) append_background(out, mode, brown_shown, background(to));
    out += 'm';
}

}  // namespace dipcalc
