/*
 * Compares the emulator's cells with an expected screen by turning each cell colour into a palette
 * letter. color_letter() makes that letter according to the colour mode, row_letters() builds
 * whole rows of them, and compare_screen() checks text, background and foreground column by
 * column. Differences are gathered as text, so an empty string means a match. A failed comparison
 * also carries the output of screen_as_fixture(), which uses the same letters.
 */
#include "screen_fixture.h"

#include <sstream>

#include "console/cp437.h"

namespace dipcalc::e2e {

namespace {

using testing::any_glyph;
using testing::letter_matches;
using testing::palette_letters;
using testing::RowDifference;
using testing::utf8_of;

// The 16-colour text palette as 24-bit values.
constexpr std::uint32_t palette_rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// ANSI colour n is palette index ansi_to_palette[n]: red and blue, cyan and brown swap places.
constexpr int ansi_to_palette[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string glyph_of(char32_t c) {
    std::string out;
    append_utf8(out, c);
    return out;
}

// The any_glyph placeholder in a fixture accepts whatever the cell holds; other characters are
// compared in their UTF-8 form.
bool glyph_matches(char32_t expected, const std::string& actual) {
    return expected == any_glyph || actual == glyph_of(expected);
}

std::string row_letters(const VtermScreen& screen, int row, int width, ColorMode mode, bool foreground) {
    std::string out;
    for (int col = 1; col <= width; ++col) {
        Cell cell = screen.cell(row, col);
        out += color_letter(foreground ? cell.foreground : cell.background, mode);
    }
    return out;
}

}  // namespace

namespace {

// The 24-bit value of an entry of the 256-colour palette above the first 16.
std::uint32_t palette256_rgb(int index) {
    if (index >= 232) {
        // The grey ramp runs in steps of 10: index 232 gives 0x080808 and index 255 gives
        // 0xEEEEEE.
        const std::uint32_t grey = 8 + 10 * static_cast<std::uint32_t>(index - 232);
        return grey << 16 | grey << 8 | grey;
    }
    constexpr std::uint32_t levels[6] = {0, 95, 135, 175, 215, 255};
    // The cube is a three-digit number in base 6, red first. Index 130 gives 114, which is 3, 1, 0
    // and so 175, 95, 0, or 0xAF5F00.
    const int cube = index - 16;
    return levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 | levels[cube % 6];
}

// Uses the squared distance over red, green and blue. On a tie the lower palette index wins,
// because only a strictly smaller distance replaces the best.
char nearest_letter(std::uint32_t rgb) {
    auto distance = [](std::uint32_t a, std::uint32_t b) {
        long d = 0;
        for (int shift : {16, 8, 0}) {
            const long x = static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
            d += x * x;
        }
        return d;
    };
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (distance(rgb, palette_rgb[i]) < distance(rgb, palette_rgb[best])) best = i;
    return palette_letters[best];
}

}  // namespace

char color_letter(const CellColor& color, ColorMode mode) {
    // The terminal default has no colour value to measure, so it goes on to the switch and gives
    // '.' in this mode too.
    if (mode == ColorMode::nearest && color.form != CellColor::Form::terminal_default) {
        if (color.form == CellColor::Form::rgb) return nearest_letter(color.rgb);
        if (color.index >= 16) return nearest_letter(palette256_rgb(color.index));
        // The first 16 entries are known palette colours and need no distance, so they are read as
        // in ansi16 mode.
        return color_letter(color, ColorMode::ansi16);
    }
    switch (color.form) {
    case CellColor::Form::terminal_default: return '.';
    case CellColor::Form::indexed:
        // A terminal with 256 colours is sent brown as its nearest entry of the colour cube.
        if (mode == ColorMode::ansi16 && color.index == 130) return 'y';
        if (mode != ColorMode::ansi16 || color.index > 15) return '?';
        // Index 12 is ANSI colour 4 in its bright form: 4 maps to palette index 1, and adding 8
        // gives 9, bright blue.
        return palette_letters[ansi_to_palette[color.index % 8] + (color.index >= 8 ? 8 : 0)];
    case CellColor::Form::rgb:
        if (mode != ColorMode::truecolor) return '?';
        // The match must be exact: a 24-bit value one step away from a palette entry gives '?'.
        for (int i = 0; i < 16; ++i) {
            if (palette_rgb[i] == color.rgb) return palette_letters[i];
        }
        return '?';
    }
    return '?';
}

std::string compare_screen(const ScreenFixture& expected, const VtermScreen& screen, ColorMode mode) {
    std::string report;
    // Too many fixture rows are reported, but the rows that both sides have are still compared
    // below.
    if (static_cast<int>(expected.text.size()) > screen.rows()) {
        report += "the fixture has " + std::to_string(expected.text.size()) + " rows, the screen " +
                  std::to_string(screen.rows()) + "\n";
    }
    // Screen rows below the last fixture row are not checked, so a fixture may describe just the
    // top of a screen.
    for (size_t i = 0; i < expected.text.size() && static_cast<int>(i) < screen.rows(); ++i) {
        int row = static_cast<int>(i) + 1;
        // Counts characters, not UTF-8 bytes, one for each column. Cells to the right of this
        // width are not compared. The background and foreground rows are indexed up to the same
        // width and must be at least as long.
        int width = static_cast<int>(expected.text[i].size());
        if (width > screen.cols()) {
            report += "row " + std::to_string(row) + " of the fixture is " + std::to_string(width) +
                      " columns wide, the screen " + std::to_string(screen.cols()) + "\n";
            continue;
        }
        std::string actual_text = screen.row_text(row, width);
        std::string actual_bg = row_letters(screen, row, width, mode, false);
        std::string actual_fg = row_letters(screen, row, width, mode, true);
        const std::string wanted_fg = testing::expected_foreground(expected, i);
        // Holds the first difference of each kind, so a row adds at most three entries to the
        // report however many cells differ.
        std::optional<RowDifference> text_diff, bg_diff, fg_diff;
        for (int col = 1; col <= width; ++col) {
            size_t c = static_cast<size_t>(col - 1);
            Cell cell = screen.cell(row, col);
            if (!text_diff && !glyph_matches(expected.text[i][c], cell.glyph)) {
                text_diff = RowDifference{"text", utf8_of(expected.text[i]), actual_text, col, ""};
            }
            if (!bg_diff && !letter_matches(expected.background[i][c], actual_bg[c])) {
                bg_diff = RowDifference{"background", expected.background[i], actual_bg, col, describe(cell.background)};
            }
            if (!fg_diff && !letter_matches(wanted_fg[c], actual_fg[c])) {
                fg_diff = RowDifference{"foreground", wanted_fg, actual_fg, col,
                                  describe(cell.foreground) + (cell.bold ? ", bold" : "")};
            }
        }
        for (const auto& d : {text_diff, bg_diff, fg_diff}) {
            if (d) report += describe_difference(row, *d);
        }
    }
    // A fixture without a cursor leaves the position unchecked.
    if (expected.cursor && screen.cursor() != CursorPos{expected.cursor->row, expected.cursor->col}) {
        report += "cursor at " + std::to_string(screen.cursor().row) + "," + std::to_string(screen.cursor().col) +
                  ", expected at " + std::to_string(expected.cursor->row) + "," +
                  std::to_string(expected.cursor->col) + "\n";
    }
    if (!report.empty()) report += "\nThe screen as it is, as a fixture:\n" + screen_as_fixture(screen, mode);
    return report;
}

// Writes every row at the full screen width, unlike the comparison, which stops at the width of
// the fixture's row.
std::string screen_as_fixture(const VtermScreen& screen, ColorMode mode) {
    std::string out = "cursor " + std::to_string(screen.cursor().row) + "," + std::to_string(screen.cursor().col) + "\n";
    out += "text\n";
    for (int row = 1; row <= screen.rows(); ++row) out += "|" + screen.row_text(row) + "|\n";
    out += "background\n";
    for (int row = 1; row <= screen.rows(); ++row) out += "|" + row_letters(screen, row, screen.cols(), mode, false) + "|\n";
    out += "foreground\n";
    for (int row = 1; row <= screen.rows(); ++row) out += "|" + row_letters(screen, row, screen.cols(), mode, true) + "|\n";
    return out;
}

}  // namespace dipcalc::e2e
