// Draws the text screen at the top-left of the terminal's normal screen.
// The front buffer holds what the terminal shows, the text screen is the back
// buffer: a frame sends only the cells that differ, one SGR change per run of
// colour, and a cursor move only where the next cell is not where the
// terminal's cursor already stands. Autowrap is off while drawing, so a cell
// in the last column never scrolls the terminal. Pure: it produces bytes and
// never writes them itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "console/text_screen.h"
#include "terminal/output/colours.h"
#include "terminal/output/glyph_encoding.h"
#include "terminal/output/terminal_capabilities.h"
#include "terminal/output/terminal_size.h"

namespace dipcalc {

// How the renderer writes to one terminal.
struct DrawingStyle {
    ColorMode colours = ColorMode::ansi16;
    // Runs of blanks are erased (ECH) rather than written: only where an
    // erase fills with the background in force (bce).
    bool erase_blanks = true;
    GlyphEncoding glyphs;
    // With 16 colours: brown from the cube, or other text on it, where the
    // terminal's answers at the start allow or call for it.
    BrownShown brown{};
};

// From the terminal's description: erasing where it has bce and ech.
DrawingStyle drawing_style_for(const TerminalCapabilities& caps, ColorMode colours, const CharacterSet& set);

class Renderer {
public:
    explicit Renderer(ColorMode mode, TerminalSize size = {25, 80}) : Renderer(DrawingStyle{mode, true, {}}, size) {}
    Renderer(DrawingStyle style, TerminalSize size) : style_(std::move(style)), size_(size) {}

    // A new terminal size: the next frame draws everything again.
    void resize(TerminalSize size);
    // Whether brown is shown as ANSI colour 3 unless the terminal tells more.
    bool asks_about_brown() const { return style_.colours == ColorMode::ansi16; }
    // What the terminal told: the next frame draws everything in it.
    void show_brown_as(const BrownShown& brown) {
        style_.brown = brown;
        invalidate();
    }
    // What the terminal shows is unknown (a resize, a job that was stopped):
    // the next frame clears the terminal and draws everything.
    void invalidate();

    // 25 rows on a terminal of 80x25 or more, 24 on 80x24 (the key-label
    // line is then not shown), 0 when the terminal is too small.
    int shown_rows() const;
    bool fits() const { return shown_rows() > 0; }

    // Appends the bytes that bring the terminal from what it shows to the
    // screen. The cursor stays hidden unless `cursor_visible`; then it
    // stands at the screen's cursor (column 80 for the pending column 81).
    // On a terminal that is too small it shows a notice instead, once.
    void frame(const TextScreen& screen, bool cursor_visible, std::string& out);

    // Leaves the terminal ready for plain output at the screen's cursor: the
    // cursor there and shown, the screen's current colours, autowrap on. In the pending
    // column 81 the last cell of the row is written again, so the terminal
    // too waits to wrap before the next character.
    void park(const TextScreen& screen, std::string& out);

private:
    static constexpr Cell unknown_cell{0, 0xFF};  // no model cell has bit 7 set

    void clear_terminal(std::string& out);
    void show_notice(std::string& out);
    void move_to(int row, int column, std::string& out);
    // Writes the unchanged cells between the terminal's cursor and `column`
    // again when that is shorter than a cursor move.
    bool bridge_gap(const TextScreen& screen, int row, int column, std::string& out);
    void put_cell(int row, int column, const Cell& cell, std::string& out);
    int blank_run(const TextScreen& screen, int row, int column) const;
    void erase_run(const TextScreen& screen, int row, int column, int run, std::string& out);
    void set_cursor_shown(bool shown, std::string& out);

    DrawingStyle style_;
    TerminalSize size_;
    std::array<std::array<Cell, TextScreen::columns>, TextScreen::rows> front_{};
    bool needs_clear_ = true;
    bool notice_shown_ = false;
    int row_ = 0;     // the terminal's cursor; 0 when unknown
    int column_ = 0;
    std::optional<std::uint8_t> sgr_;    // colours in force on the terminal, if known
    std::optional<bool> cursor_shown_;
    bool alternate_ = false;  // the terminal's alternate character set is on
};

}  // namespace dipcalc
