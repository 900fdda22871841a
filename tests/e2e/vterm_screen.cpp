/*
 * Wraps one libvterm instance: bytes written to it change its screen and state, which the query
 * methods read back on demand as the program's own cell, colour and cursor types. Cursor
 * visibility, the alternate screen and the mouse mode arrive instead through a callback while
 * bytes are being fed, and are stored in the object. Positions are counted from 1 outside and from
 * 0 inside libvterm.
 */
#include "vterm_screen.h"

#include <vterm.h>

#include <cstdio>
#include <stdexcept>

#include "console/cp437.h"

namespace dipcalc::e2e {

namespace {

CellColor from_vterm(const VTermColor& c, bool is_foreground) {
    CellColor out;
    // Has to come first: libvterm marks a default colour with an extra flag on a colour that is
    // still indexed or RGB, so the later tests would match it too.
    if (is_foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
        out.form = CellColor::Form::terminal_default;
    } else if (VTERM_COLOR_IS_INDEXED(&c)) {
        out.form = CellColor::Form::indexed;
        out.index = c.indexed.idx;
    } else {
        out.form = CellColor::Form::rgb;
        out.rgb = (std::uint32_t{c.rgb.red} << 16) | (std::uint32_t{c.rgb.green} << 8) | c.rgb.blue;
    }
    return out;
}

}  // namespace

std::string describe(const CellColor& color) {
    char text[32];
    switch (color.form) {
    case CellColor::Form::terminal_default:
        return "terminal default";
    case CellColor::Form::indexed:
        std::snprintf(text, sizeof text, "index %u", unsigned{color.index});
        return text;
    case CellColor::Form::rgb:
        std::snprintf(text, sizeof text, "rgb %06X", unsigned(color.rgb));
        return text;
    }
    return "?";
}

// Stays outside the unnamed namespace because the header names it as a friend; a type in there
// would be a different one, without access to the private members.
struct VtermCallbacks {
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        switch (prop) {
        case VTERM_PROP_CURSORVISIBLE: self->cursor_visible_ = value->boolean != 0; break;
        case VTERM_PROP_ALTSCREEN: self->alternate_screen_ = value->boolean != 0; break;
        case VTERM_PROP_MOUSE: self->mouse_mode_ = value->number; break;
        default: break;
        }
        return 1;
    }
};

namespace {
// The entries are positional, and the fourth is the property callback. libvterm keeps the pointer,
// so the table needs static storage.
const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, nullptr, &VtermCallbacks::settermprop, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

VtermScreen::VtermScreen(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    state_ = vterm_obtain_state(vt_);
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    // Without this libvterm refuses the switch to the alternate screen and the callback never
    // hears of it. The reset comes last so that the properties it sets reach the callback already
    // installed.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

// The screen and state objects belong to the instance and go with it.
VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        size_t taken = vterm_input_write(vt_, bytes.data(), bytes.size());
        if (taken == 0) break;
        bytes.remove_prefix(taken);
    }
}

void VtermScreen::resize(int rows, int cols) {
    rows_ = rows;
    // Must follow the emulator's size, since row_text takes its last column from here.
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
}

void VtermScreen::set_default_colours(std::uint32_t foreground, std::uint32_t background) {
    VTermColor fg;
    VTermColor bg;
    vterm_color_rgb(&fg, foreground >> 16, (foreground >> 8) & 0xFF, foreground & 0xFF);
    vterm_color_rgb(&bg, background >> 16, (background >> 8) & 0xFF, background & 0xFF);
    vterm_state_set_default_colors(state_, &fg, &bg);
}

Cell VtermScreen::cell(int row, int col) const {
    // Zeroed first, so a position off the screen, which libvterm leaves unfilled, reads as a
    // space.
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
    Cell out;
    // A zero ends the characters only when the array is not full, hence both limits.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
        append_utf8(out.glyph, static_cast<char32_t>(raw.chars[i]));
    }
    if (out.glyph.empty()) out.glyph.push_back(' ');
    out.foreground = from_vterm(raw.fg, true);
    out.background = from_vterm(raw.bg, false);
    out.bold = raw.attrs.bold != 0;
    out.reverse = raw.attrs.reverse != 0;
    return out;
}

std::string VtermScreen::row_text(int row, int width) const {
    std::string text;
    int last = width > 0 && width < cols_ ? width : cols_;
    for (int col = 1; col <= last; ++col) text += cell(row, col).glyph;
    return text;
}

CursorPos VtermScreen::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(state_, &pos);
    return CursorPos{pos.row + 1, pos.col + 1};
}

bool VtermScreen::pen_is_default() const {
    VTermValue value{};
    for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE,
                           VTERM_ATTR_STRIKE}) {
        vterm_state_get_penattr(state_, attr, &value);
        if (value.boolean) return false;
    }
    // Underline is a number (the style), not a flag, so it cannot join the loop above.
    vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &value);
    if (value.number != 0) return false;
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
    if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
    return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

std::string VtermScreen::take_replies() {
    std::string out;
    char buffer[256];
    for (;;) {
        // Each read removes what it returns, so the loop drains the buffer: 600 bytes come as 256,
        // 256 and 88, then 0 ends it.
        size_t n = vterm_output_read(vt_, buffer, sizeof buffer);
        if (n == 0) break;
        out.append(buffer, n);
    }
    return out;
}

}  // namespace dipcalc::e2e
