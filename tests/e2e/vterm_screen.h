// A terminal emulator (libvterm) that the program under test draws on: bytes
// go in, cells, cursor and terminal properties come out. Whatever the
// emulator itself would answer (device attributes, cursor reports) is kept
// for the session to send back or to drop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace dipcalc::e2e {

// A cell colour as the emulator holds it: the terminal's default, a palette
// index, or a 24-bit value.
struct CellColor {
    enum class Form : std::uint8_t { terminal_default, indexed, rgb };
    Form form = Form::terminal_default;
    std::uint8_t index = 0;
    std::uint32_t rgb = 0;  // 0xRRGGBB
    bool operator==(const CellColor&) const = default;
};

std::string describe(const CellColor& color);

struct Cell {
    std::string glyph;  // UTF-8; an empty cell reads as a space
    CellColor foreground;
    CellColor background;
    bool bold = false;
    bool reverse = false;
};

// Rows and columns are counted from 1, as on the program's screen.
struct CursorPos {
    int row = 1;
    int col = 1;
    bool operator==(const CursorPos&) const = default;
};

class VtermScreen {
public:
    VtermScreen(int rows, int cols);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int cols);
    // The colours a cell in the default colours shows (a light theme: black on white).
    void set_default_colours(std::uint32_t foreground, std::uint32_t background);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    Cell cell(int row, int col) const;
    // The row's glyphs, one per column, trailing blanks kept; the first
    // `width` columns only when given.
    std::string row_text(int row, int width = 0) const;
    CursorPos cursor() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_screen_; }
    int mouse_mode() const { return mouse_mode_; }
    // The pen in force now is the terminal's default one (no colour, no attribute).
    bool pen_is_default() const;

    // What the emulator would write back to the program since the last call.
    std::string take_replies();

private:
    friend struct VtermCallbacks;

    VTerm* vt_;
    VTermScreen* screen_;
    VTermState* state_;
    int rows_;
    int cols_;
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
    int mouse_mode_ = 0;
};

}  // namespace dipcalc::e2e
