#include "terminal/output/colours.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace dipcalc {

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

// One colour of the cell: `selector` is 38 for the foreground, 48 for the
// background; `ansi` the colour's number among the 16 ANSI colours' SGR
// parameters (30-37 and 90-97, or 40-47). `cube_brown`: a terminal with 16
// colours that showed it has the cube all the same.
void append_colour(std::string& out, ColorMode mode, int colour, int selector, int ansi, bool cube_brown) {
    if (mode == ColorMode::truecolor) {
        append_rgb(out, selector, colour);
    } else if ((mode == ColorMode::palette256 || cube_brown) && colour == brown) {
        append_cube_entry(out, selector, colour);
    } else {
        append_number(out, ansi);
    }
}

void append_foreground(std::string& out, ColorMode mode, int colour) {
    append_colour(out, mode, colour, 38, (colour >= 8 ? 90 : 30) + ansi_index(colour), false);
}

void append_background(std::string& out, ColorMode mode, const BrownShown& shown, int colour) {
    append_colour(out, mode, colour, 48, 40 + ansi_index(colour), shown.from_cube);
}

// On 16 colours text on brown may be drawn in another colour (BrownShown).
int shown_foreground(std::uint8_t attr, ColorMode mode, const BrownShown& shown) {
    const bool replaced = mode == ColorMode::ansi16 && background(attr) == brown && shown.text_colour;
    return replaced ? *shown.text_colour : foreground(attr);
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
    // Decided on the colours shown, so a replaced text colour is not carried on.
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
