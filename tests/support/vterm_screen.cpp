/*
 * Runs terminal output through the libvterm emulator and reads back cells, cursor, pen and
 * replies. feed() passes bytes to the library, which calls the functions of VtermCallbacks as it
 * parses; these update the VtermScreen given as their user pointer. Sequences the library does not
 * recognise become notes, apart from the keyboard-flag ones handled here. The constructor
 * registers `this`, so the object must keep its address for its whole life. Rows and columns count
 * from 1 in this class and from 0 in the library.
 */
#include "support/vterm_screen.h"

#include <vterm.h>

#include <cstdio>
#include <stdexcept>

#include "console/cp437.h"
#include "support/readable_bytes.h"

namespace dipcalc::testing {

namespace {

// Keeps a long run of unknown sequences from growing the list without end; the earliest notes are
// the ones kept.
constexpr std::size_t notes_kept = 50;

// Rebuilds a control sequence in readable form. A missing argument leaves its place empty, so 4,
// missing, 2 with command m reads \e[4;;2m.
std::string csi_text(const char* leader, const long args[], int argcount, const char* intermed, char command) {
    std::string text = "\\e[";
    if (leader != nullptr) text += leader;
    for (int i = 0; i < argcount; ++i) {
        if (i > 0) text += ';';
        // CSI_ARG strips the flag that marks sub-arguments, so those joined by ':' are also shown
        // with ';'.
        if (!CSI_ARG_IS_MISSING(args[i])) text += std::to_string(CSI_ARG(args[i]));
    }
    if (intermed != nullptr) text += intermed;
    text += command;
    return text;
}

// `otherwise` stands in both for an empty argument list and for a first argument left blank.
long first_arg(const long args[], int argcount, long otherwise) {
    if (argcount < 1 || CSI_ARG_IS_MISSING(args[0])) return otherwise;
    return CSI_ARG(args[0]);
}

CellColor from_vterm(const VTermColor& c, bool is_foreground) {
    CellColor out;
    // Tested first because libvterm sets the default flags beside the indexed or RGB type; tested
    // later, a default colour would pass for a plain one. Foreground and background have separate
    // flags.
    if (is_foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
        out.form = CellColor::Form::terminal_default;
    } else if (VTERM_COLOR_IS_INDEXED(&c)) {
        out.form = CellColor::Form::indexed;
        out.index = c.indexed.idx;
    } else {
        out.form = CellColor::Form::rgb;
        // Packed as 0xRRGGBB: red 0x12, green 0x34 and blue 0x56 give 0x123456. Red and green are
        // widened before the shift.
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

// Static functions, because libvterm takes plain C function pointers; each finds its object
// through `user`. Returning 1 tells the library that the event was handled.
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
    // Called once for each line pushed off the top of the screen.
    static int scrolled_off(int, const VTermScreenCell*, void* user) {
        ++static_cast<VtermScreen*>(user)->scrolled_;
        return 1;
    }

    // What the state layer does not recognise.
    static int control(unsigned char byte, void* user) {
        char text[48];
        std::snprintf(text, sizeof text, "control byte 0x%02X", unsigned{byte});
        static_cast<VtermScreen*>(user)->note(text);
        return 1;
    }
    static int escape(const char* bytes, size_t len, void* user) {
        static_cast<VtermScreen*>(user)->note("escape sequence \\e" + escaped(std::string_view(bytes, len)));
        return 1;
    }
    static int csi(const char* leader, const long args[], int argcount, const char* intermed, char command,
                   void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        const std::string lead = leader != nullptr ? leader : "";
        // The library may pass either a null pointer or an empty string when there are no
        // intermediate bytes.
        const bool no_intermediate = intermed == nullptr || *intermed == 0;
        // The kitty keyboard protocol: '?' asks for the current flags, '>' pushes flags and '<'
        // pops them. Sequences handled here leave no note, even a query that goes unanswered.
        if (command == 'u' && no_intermediate && lead.size() == 1) {
            switch (lead[0]) {
                case '?':
                    if (self->answer_kitty_) {
                        // Fetches what the library has already queued, so that this answer follows
                        // earlier replies in the order they were asked for.
                        self->collect_replies();
                        const int flags = self->kitty_flags_.empty() ? 0 : self->kitty_flags_.back();
                        self->replies_ += "\x1b[?" + std::to_string(flags) + "u";
                    }
                    return 1;
                case '>': self->kitty_flags_.push_back(static_cast<int>(first_arg(args, argcount, 0))); return 1;
                case '<':
                    // Pops one entry when no count is given, and stops at an empty stack however
                    // large the count is.
                    for (long n = first_arg(args, argcount, 1); n > 0 && !self->kitty_flags_.empty(); --n)
                        self->kitty_flags_.pop_back();
                    return 1;
                case '=': return 1;
                default: break;
            }
        }
        self->note("control sequence " + csi_text(leader, args, argcount, intermed, command));
        return 1;
    }
    static int osc(const char* command, size_t len, void* user) {
        static_cast<VtermScreen*>(user)->note("operating-system command " + escaped(std::string_view(command, len)));
        return 1;
    }
    static int dcs(const char* command, size_t len, void* user) {
        static_cast<VtermScreen*>(user)->note("device-control string " + escaped(std::string_view(command, len)));
        return 1;
    }
};

namespace {
// Filled by position: settermprop is the fourth member and sb_pushline the seventh. libvterm keeps
// a pointer to the table, not a copy, so it must outlive every screen.
const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, nullptr, &VtermCallbacks::settermprop, nullptr, nullptr, &VtermCallbacks::scrolled_off,
    nullptr,
};
// Also by position; the null first and last members are text and resize.
const VTermParserCallbacks fallbacks = {
    nullptr, &VtermCallbacks::control, &VtermCallbacks::escape, &VtermCallbacks::csi,
    &VtermCallbacks::osc, &VtermCallbacks::dcs, nullptr,
};
}  // namespace

VtermScreen::VtermScreen(int rows, int cols, bool utf8) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    // A throw here skips the destructor, which is right because there is nothing to free yet.
    if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    state_ = vterm_obtain_state(vt_);
    // Set before the reset below, so that the properties the reset announces, such as a visible
    // cursor, reach settermprop.
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    vterm_state_set_unrecognised_fallbacks(state_, &fallbacks, this);
    // Without this the library has no second buffer and refuses the switch, so alternate_screen_
    // would never become true.
    vterm_screen_enable_altscreen(screen_, 1);
    // The screen layer must be reset once before use; the 1 asks for a hard reset, which also
    // clears the cells.
    vterm_screen_reset(screen_, 1);
}

void VtermScreen::note(std::string what) {
    if (unrecognised_.size() < notes_kept) unrecognised_.push_back(std::move(what));
}

// Frees the screen and state layers too; screen_ and state_ belong to vt_ and must not be freed
// separately.
VtermScreen::~VtermScreen() { vterm_free(vt_); }

// A sequence may be split between two calls, as the parser keeps its state from one to the next.
void VtermScreen::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        size_t taken = vterm_input_write(vt_, bytes.data(), bytes.size());
        // Ends the loop if the library takes nothing, which would otherwise repeat for ever.
        if (taken == 0) break;
        bytes.remove_prefix(taken);
    }
}

void VtermScreen::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    // Must follow vterm_set_size, which can call scrolled_off itself. Lines counted before the
    // resize are forgotten as well.
    scrolled_ = 0;  // lines the emulator itself pushed out while shrinking
}

// Both colours are 0xRRGGBB: 0xC0A080 splits into C0, A0 and 80.
void VtermScreen::set_default_colours(std::uint32_t foreground, std::uint32_t background) {
    VTermColor fg;
    VTermColor bg;
    vterm_color_rgb(&fg, foreground >> 16, (foreground >> 8) & 0xFF, foreground & 0xFF);
    vterm_color_rgb(&bg, background >> 16, (background >> 8) & 0xFF, background & 0xFF);
    vterm_state_set_default_colors(state_, &fg, &bg);
}

Cell VtermScreen::cell(int row, int col) const {
    // Zeroed because the call's result is not checked: a cell the library does not fill then reads
    // as a blank.
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
    Cell out;
    // A cell holds a base character and its combining marks, ended by a zero unless the array is
    // full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
        append_utf8(out.glyph, static_cast<char32_t>(raw.chars[i]));
    }
    // An erased cell has no characters; a space keeps every column present in row_text.
    if (out.glyph.empty()) out.glyph.push_back(' ');
    out.foreground = from_vterm(raw.fg, true);
    out.background = from_vterm(raw.bg, false);
    out.bold = raw.attrs.bold != 0;
    out.reverse = raw.attrs.reverse != 0;
    return out;
}

char32_t VtermScreen::glyph(int row, int col) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
    // Takes the base character alone, so a row has exactly one element per column; cell() keeps
    // the combining marks.
    return raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
}

std::u32string VtermScreen::row_glyphs(int row) const {
    std::u32string glyphs;
    for (int col = 1; col <= cols_; ++col) glyphs += glyph(row, col);
    return glyphs;
}

std::string VtermScreen::row_text(int row, int width) const {
    std::string text;
    // A width of 0, or one not below cols_, means the whole row. With 100 columns, 80 reads 80 and
    // 0 reads 100.
    int last = width > 0 && width < cols_ ? width : cols_;
    for (int col = 1; col <= last; ++col) text += cell(row, col).glyph;
    return text;
}

CursorPos VtermScreen::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(state_, &pos);
    return CursorPos{pos.row + 1, pos.col + 1};
}

// Tells whether text printed next would have no styling. VTermValue is a union, so each attribute
// is read through the member of its own type: boolean, number or colour.
bool VtermScreen::pen_is_default() const {
    VTermValue value{};
    for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE,
                           VTERM_ATTR_STRIKE}) {
        vterm_state_get_penattr(state_, attr, &value);
        if (value.boolean) return false;
    }
    vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &value);
    if (value.number != 0) return false;
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
    // Looks at the default flag and not the shade, so a colour set explicitly counts as changed
    // even if it looks the same.
    if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
    return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

void VtermScreen::collect_replies() {
    char buffer[256];
    // Reads until the library's buffer is empty, so a reply longer than 256 bytes arrives whole,
    // in pieces.
    for (size_t n; (n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0;) replies_.append(buffer, n);
}

std::string VtermScreen::take_replies() {
    collect_replies();
    std::string out;
    // The swap leaves replies_ empty, so each reply is handed out once.
    out.swap(replies_);
    return out;
}

}  // namespace dipcalc::testing
