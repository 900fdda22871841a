// How the 16 colours of the text screen become SGR sequences: the VGA
// palette as 24-bit colour where the terminal says it has it, otherwise the
// 16 ANSI colours, or no colour at all (NO_COLOR) with the coloured bars in
// reverse video.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dipcalc {

enum class ColorMode : std::uint8_t { ansi16, truecolor, monochrome };

// From the environment values of NO_COLOR and COLORTERM (null when unset).
ColorMode color_mode_from(const char* no_color, const char* colorterm);

// The ANSI colour index (0-7) of a DOS colour's hue, ignoring its brightness.
int ansi_index(int dos_colour);

// Appends one SGR sequence that changes the terminal's colours from `from`
// (unknown: nullopt) to the cell colour byte `to`; nothing when they agree.
void append_sgr(std::string& out, ColorMode mode, std::optional<std::uint8_t> from, std::uint8_t to);

}  // namespace dipcalc
