// A terminal emulator (libvterm) that the renderer's bytes are fed into, so a
// test can compare what a real terminal would show with the screen model.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

namespace dipcalc::testing {

class VtermMirror {
public:
    // utf8 false: a terminal that takes one byte per character (Latin-1).
    VtermMirror(int rows, int columns, bool utf8 = true) : rows_(rows), columns_(columns) {
        vt_ = vterm_new(rows, columns);
        vterm_set_utf8(vt_, utf8 ? 1 : 0);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_ = {};
        callbacks_.settermprop = &VtermMirror::on_termprop;
        callbacks_.sb_pushline = &VtermMirror::on_scrollback;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~VtermMirror() { vterm_free(vt_); }
    VtermMirror(const VtermMirror&) = delete;
    VtermMirror& operator=(const VtermMirror&) = delete;

    void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    void resize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
        vterm_set_size(vt_, rows, columns);
        scrolled_ = 0;  // lines the emulator itself pushed out while shrinking
    }

    // Rows and columns count from 1, as on the text screen.
    VTermScreenCell cell(int row, int column) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    char32_t glyph(int row, int column) const {
        const VTermScreenCell c = cell(row, column);
        return c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
    }
    std::u32string row_text(int row) const {
        std::u32string s;
        for (int c = 1; c <= columns_; ++c) s += glyph(row, c);
        return s;
    }
    int cursor_row() const { return cursor().row + 1; }
    int cursor_column() const { return cursor().col + 1; }
    bool cursor_visible() const { return cursor_visible_; }
    // Lines scrolled off the top since the start or the last resize.
    int scrolled_lines() const { return scrolled_; }

private:
    VTermPos cursor() const {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return p;
    }
    static int on_termprop(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<VtermMirror*>(user)->cursor_visible_ = value->boolean != 0;
        return 1;
    }
    static int on_scrollback(int, const VTermScreenCell*, void* user) {
        ++static_cast<VtermMirror*>(user)->scrolled_;
        return 1;
    }

    int rows_;
    int columns_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    bool cursor_visible_ = true;
    int scrolled_ = 0;
};

}  // namespace dipcalc::testing
