// How the screen's brown (colour 6) is shown on a terminal whose description
// promises only 8 or 16 colours, where the ANSI colour for it (3) is a
// yellow in most palettes and white text on it cannot be read: brown from
// the 256-colour cube where the terminal showed it has one, otherwise the
// ANSI colour with a text colour that stands out from what it really is.
#pragma once

#include <cstdint>
#include <optional>

namespace dipcalc {

// What the terminal said about its colours when asked at the start.
struct TerminalPalette {
    std::optional<std::uint32_t> ansi_brown;  // 0xRRGGBB of ANSI colour 3, if reported
    std::optional<std::uint32_t> cube_brown;  // of entry 130, if reported: the terminal has the cube
    bool operator==(const TerminalPalette&) const = default;
};

struct BrownShown {
    bool from_cube = false;  // the background as entry 130 of the cube
    // The DOS colour text on brown is drawn in instead of its own: black
    // where white would stand out less than 4.5:1, or where the colour is unknown.
    std::optional<int> text_colour;
    bool operator==(const BrownShown&) const = default;
};

// The contrast ratio of two colours (0xRRGGBB), 1 to 21, as WCAG defines it.
double contrast_ratio(std::uint32_t a, std::uint32_t b);

// The least contrast of text on brown that is taken as readable.
inline constexpr double readable_contrast = 4.5;

BrownShown brown_shown(const TerminalPalette& palette);

}  // namespace dipcalc
