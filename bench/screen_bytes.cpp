// Bytes the calculator writes to its terminal for each screen (dipole, coil,
// wire table, closing) and for the echo of one typed character, read from a
// pseudo-terminal behind a terminal emulator, against the least a renderer
// must send for the screen the emulator then shows: every visible glyph once
// (on each row from the first cell that shows to the last; a blank shows on
// a coloured background) plus one SGR per run of colour. Cursor moves are not in the least: skipping blank stretches is the
// renderer's own cost. Each screen is drawn whole again by SIGWINCH at the
// same size; the closing screen, drawn as the program ends, is counted up to
// where the output only gives the terminal back.
#include <cstdio>
#include <string>
#include <vector>

#include "support/vterm_screen.h"
#include "pty_bench.h"

namespace {

using namespace dipcalc::bench;
using dipcalc::testing::CellColor;
using dipcalc::testing::VtermScreen;

constexpr int rows = 25;
constexpr int cols = 80;

bool black(const CellColor& c) {
    return c.form == CellColor::Form::terminal_default || (c.form == CellColor::Form::indexed && c.index == 0) ||
           (c.form == CellColor::Form::rgb && c.rgb == 0);
}

std::string colour_code(const CellColor& c, bool foreground) {
    if (c.form == CellColor::Form::rgb) {
        return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(c.rgb >> 16) + ";" +
               std::to_string((c.rgb >> 8) & 0xFF) + ";" + std::to_string(c.rgb & 0xFF);
    }
    const int i = c.form == CellColor::Form::indexed ? c.index : (foreground ? 7 : 0);
    const int base = foreground ? (i < 8 ? 30 : 90) : (i < 8 ? 40 : 100);
    return std::to_string(base + i % 8);
}

bool shows(const dipcalc::testing::Cell& cell) { return cell.glyph != " " || !black(cell.background); }

// Every visible glyph once, one SGR with both colours per run, in drawing
// order. A row's visible glyphs run from its first cell that shows to its
// last, the blanks between words included; with `every_cell`, all cells of
// every row count (what a renderer sends that never skips a blank).
std::size_t least_bytes(const VtermScreen& screen, bool every_cell = false) {
    std::size_t bytes = 0;
    bool any = false;
    CellColor fg;
    CellColor bg;
    for (int r = 1; r <= rows; ++r) {
        int first = 0;
        int last = 0;
        for (int c = 1; c <= cols; ++c) {
            if (!every_cell && !shows(screen.cell(r, c))) continue;
            if (first == 0) first = c;
            last = c;
        }
        for (int c = first; first > 0 && c <= last; ++c) {
            const dipcalc::testing::Cell cell = screen.cell(r, c);
            const bool blank = cell.glyph == " ";
            if (!any || !(cell.background == bg) || (!blank && !(cell.foreground == fg))) {
                bytes += ("\x1b[" + colour_code(cell.foreground, true) + ";" + colour_code(cell.background, false) +
                          "m").size();
                fg = cell.foreground;
                bg = cell.background;
                any = true;
            }
            bytes += cell.glyph.size();
        }
    }
    return bytes;
}

// The program on a pty and an emulator that sees everything it writes.
struct Watched {
    PtyProgram program;
    VtermScreen screen{rows, cols};
    std::size_t fed = 0;

    explicit Watched(const std::vector<std::string>& env) : program(DIPCALC_BINARY, {}, rows, cols, env) {}

    void settle() {
        program.wait_quiet(150);
        screen.feed(std::string_view(program.output()).substr(fed));
        fed = program.output().size();
    }
    std::size_t type(const std::string& keys) {
        const std::size_t before = program.output().size();
        program.type(keys);
        settle();
        return program.output().size() - before;
    }
    void type_lines(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) type(l);
    }
    // The bytes of a full redraw, forced by SIGWINCH at the same size.
    std::string redraw() {
        const std::size_t before = program.output().size();
        program.resize(rows, cols);
        settle();
        return program.output().substr(before);
    }
};

// Where a draw's bytes go: control sequences, line ends, blanks, glyphs.
struct Breakdown {
    std::size_t sequences = 0;
    std::size_t line_ends = 0;
    std::size_t blanks = 0;
    std::size_t glyphs = 0;
};

Breakdown breakdown_of(std::string_view bytes) {
    Breakdown b;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            const std::size_t start = i;
            for (i += 2; i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E); ++i) {
            }
            b.sequences += i - start + 1;
        } else if (c == '\r' || c == '\n') {
            ++b.line_ends;
        } else if (c == ' ') {
            ++b.blanks;
        } else {
            ++b.glyphs;
        }
    }
    return b;
}

struct ScreenFigure {
    const char* name;
    std::size_t drawn = 0;     // full redraw, or the closing screen's draw
    std::size_t least = 0;
    std::size_t every_cell = 0;
    std::size_t as_typed = 0;  // from the screen's start to its last wait, entries and echo included
    Breakdown parts;           // of the full draw
};

void take_redraw(ScreenFigure& f, Watched& w) {
    const std::string drawn = w.redraw();
    f.drawn = drawn.size();
    f.parts = breakdown_of(drawn);
    f.least = least_bytes(w.screen);
    f.every_cell = least_bytes(w.screen, true);
}

void measure(const char* mode_name, const std::vector<std::string>& env) {
    Watched w(env);
    std::vector<ScreenFigure> figures;
    w.settle();
    const std::size_t echo_at_entry = w.type("5");
    w.type_lines({"0\r", "10\r", "0.0641\r", "7.15\r"});
    figures.push_back({"dipole", 0, 0, 0, w.program.output().size(), {}});
    take_redraw(figures.back(), w);

    const std::size_t echo_at_menu = w.type("2");
    std::size_t start = w.program.output().size();
    w.type_lines({"\r", "18\r", "2\r", "20\r"});
    figures.push_back({"coil", 0, 0, 0, w.program.output().size() - start, {}});
    take_redraw(figures.back(), w);

    start = w.program.output().size();
    w.type("2\r");
    figures.push_back({"wire table", 0, 0, 0, w.program.output().size() - start, {}});
    take_redraw(figures.back(), w);

    w.type_lines({"\r", "18\r", "2\r", "20\r", "4"});
    start = w.program.output().size();
    w.program.type("\r");
    const auto status = w.program.wait_exit(5000);
    w.settle();
    const std::string_view closing = std::string_view(w.program.output()).substr(start);
    const std::size_t drawing = end_of_drawing(closing);
    figures.push_back({"closing", drawing, least_bytes(w.screen), least_bytes(w.screen, true), closing.size(),
                       breakdown_of(closing.substr(0, drawing))});

    std::printf("bytes written per screen at 80x25, %s (least: visible glyphs + one SGR per colour run):\n",
                mode_name);
    std::printf("  %-11s %10s %7s %7s %12s %16s\n", "screen", "full draw", "least", "ratio", "every cell",
                "drawn as typed");
    bool met = true;
    for (const ScreenFigure& f : figures) {
        const double ratio = static_cast<double>(f.drawn) / static_cast<double>(f.least);
        met = met && ratio <= 1.2;
        std::printf("  %-11s %10zu %7zu %6.2fx %12zu %16zu\n", f.name, f.drawn, f.least, ratio, f.every_cell,
                    f.as_typed);
    }
    std::printf("  screens (goal: within 1.2x of least): %s\n", verdict(met));
    std::printf("  where the full draws' bytes go (control sequences / CR LF / blanks / other glyph bytes):\n");
    for (const ScreenFigure& f : figures) {
        std::printf("    %-11s %5zu / %4zu / %5zu / %5zu\n", f.name, f.parts.sequences, f.parts.line_ends,
                    f.parts.blanks, f.parts.glyphs);
    }
    std::printf("  (every cell: the same count with all 2,000 cells sent, blanks on black included)\n");
    std::printf("  closing screen: %zu more bytes give the terminal back; exit status %d\n", closing.size() - drawing,
                status ? WEXITSTATUS(*status) : -1);
    std::printf("  echo of one typed character: %zu bytes at an entry, %zu at a menu "
                "(least 1; goal at most 16): %s\n",
                echo_at_entry, echo_at_menu, verdict(echo_at_entry <= 16 && echo_at_menu <= 16));
}

}  // namespace

int main() {
    try {
        measure("16 colours (xterm)", {"TERM=xterm"});
        measure("256 colours (xterm-256color)", {});
        measure("24-bit colour", {"COLORTERM=truecolor"});
        // No back-colour erase: the blanks are written, not erased.
        measure("256 colours without bce (screen.xterm-256color)", {"TERM=screen.xterm-256color"});
    } catch (const std::exception& e) {
        std::printf("screen bytes: could not be measured: %s\n", e.what());
        return 1;
    }
    return 0;
}
