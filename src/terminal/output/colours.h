// The 16 colours of the text screen as a terminal is told them: the colour
// mode chosen for a terminal, and the SGR sequences of each mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "terminal/output/brown_on_few_colours.h"
#include "terminal/output/terminal_capabilities.h"

namespace dipcalc {

// How the 16 colours of the text screen become SGR sequences: the VGA
// palette as 24-bit colour where the terminal has it; on a terminal with 256
// colours the 16 ANSI colours, but brown as its nearest entry of the colour
// cube (ANSI colour 3 is a yellow there); the 16 ANSI colours; or no colour
// at all (NO_COLOR, or a terminal without colours) with the coloured bars
// in reverse video.
enum class ColorMode : std::uint8_t { ansi16, palette256, truecolor, monochrome };

// From the terminal's description and the environment values of TERM,
// NO_COLOR and COLORTERM (null when unset). COLORTERM=truecolor|24bit is
// believed where the description does not rule it out: not for a terminal
// without colours, and never inside GNU screen (TERM screen*), which drops
// 24-bit colour whatever the terminal outside has.
ColorMode color_mode_for(const TerminalCapabilities& caps, const char* term, const char* no_color,
                         const char* colorterm);

// The entry of the 256-colour cube nearest to a VGA colour (brown #AA5500 is 130).
int nearest_cube_entry(int dos_colour);

// The ANSI colour index (0-7) of a DOS colour's hue, ignoring its brightness.
int ansi_index(int dos_colour);

// Appends one SGR sequence that changes the terminal's colours from `from`
// (unknown: nullopt) to the cell colour byte `to`; nothing when they agree.
void append_sgr(std::string& out, ColorMode mode, std::optional<std::uint8_t> from, std::uint8_t to);
// The same, with brown shown as the terminal's answers allow (16 colours).
void append_sgr(std::string& out, ColorMode mode, const BrownShown& brown, std::optional<std::uint8_t> from,
                std::uint8_t to);

}  // namespace dipcalc
