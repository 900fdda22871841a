/*
 * Picks the background for brown, preferring the cube entry, then measures white and black text
 * against it by WCAG luminance. An empty text colour leaves the text as it is.
 */
#include "terminal/output/brown_on_few_colours.h"

#include <algorithm>
#include <cmath>

namespace dipcalc {

namespace {

constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t black = 0x000000;
constexpr int dos_black = 0;

double linear(std::uint32_t channel) {
    const double c = static_cast<double>(channel) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb) {
    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

}  // namespace

double contrast_ratio(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so argument order does not matter. White on 0xFFFF00 gives
    // 1.05 / 0.9778, about 1.07; black gives about 19.6.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

BrownShown brown_shown(const TerminalPalette& palette) {
    BrownShown shown;
    std::optional<std::uint32_t> background = palette.ansi_brown;
    if (palette.cube_brown) {
        shown.from_cube = true;
        background = palette.cube_brown;
    }
    // An unknown background counts as unreadable for white, which leads to black text.
    const bool white_readable = background && contrast_ratio(white, *background) >= readable_contrast;
    // Black is the safer guess: no palette makes ANSI 3 so dark that black cannot be read.
    const bool black_better = !background || contrast_ratio(black, *background) > contrast_ratio(white, *background);
    if (!white_readable && black_better) shown.text_colour = dos_black;
    return shown;
}

}  // namespace dipcalc
