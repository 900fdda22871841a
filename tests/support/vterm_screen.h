// The one terminal emulator (libvterm) of the tests: the renderer's bytes in
// a unit test, the program's output in an e2e or soak session go in; cells,
// cursor, scrolling and terminal properties come out. Whatever the emulator
// itself would answer (device attributes, cursor reports, and on request a
// kitty flags query) is kept for the session to send back or to drop, and
// every sequence it does not recognise is noted (the kitty keyboard
// protocol's query, push, pop and set are expected, not noted).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace dipcalc::testing {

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
    // utf8 false: a terminal that takes one byte per character (Latin-1).
    VtermScreen(int rows, int cols, bool utf8 = true);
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
    // The first character of a cell; an empty cell reads as a space.
    char32_t glyph(int row, int col) const;
    // The row's glyphs, one per column, trailing blanks kept; the first
    // `width` columns only when given.
    std::string row_text(int row, int width = 0) const;
    std::u32string row_glyphs(int row) const;
    CursorPos cursor() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_screen_; }
    int mouse_mode() const { return mouse_mode_; }
    // The pen in force now is the terminal's default one (no colour, no attribute).
    bool pen_is_default() const;
    // Lines scrolled off the top since the start or the last resize.
    int scrolled_lines() const { return scrolled_; }

    // What the emulator did not recognise, one readable line each.
    const std::vector<std::string>& unrecognised() const { return unrecognised_; }
    // With this on, a kitty flags query is answered too, with the flags
    // pushed and not popped, as a terminal with the protocol does.
    void answer_kitty_queries(bool on) { answer_kitty_ = on; }
    // What the emulator would write back to the program since the last
    // call, in the order a terminal sends it.
    std::string take_replies();

private:
    friend struct VtermCallbacks;
    void note(std::string what);
    void collect_replies();

    VTerm* vt_;
    VTermScreen* screen_;
    VTermState* state_;
    int rows_;
    int cols_;
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
    int mouse_mode_ = 0;
    int scrolled_ = 0;
    std::vector<std::string> unrecognised_;
    std::vector<int> kitty_flags_;
    bool answer_kitty_ = false;
    std::string replies_;
};

}  // namespace dipcalc::testing
