// What the terminal answers about its colours: the palette entries it
// reports (OSC 4 ; index ; rgb:R/G/B). Asked at the start on a terminal
// whose description promises only 8 or 16 colours, where the screen's brown
// would otherwise be the ANSI yellow: an answer for entry 130 shows that it
// has the 256-colour cube all the same. (A 256-colour background read back
// with DECRQSS would tell too, but a terminal that does not parse DCS, the
// Linux console among them, shows the request as text.)
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/keys/decoded_input.h"

namespace dipcalc {

// The palette entry that stands for brown on an 8/16-colour terminal (ANSI
// 3), and the cube entry nearest to brown.
inline constexpr int ansi_brown_entry = 3;
inline constexpr int cube_brown_entry = 130;

// The questions, sent before the device-attributes request so that its
// reply ends theirs: entries 3 and 130 of the palette.
inline constexpr std::string_view colour_queries = "\x1b]4;3;?\x1b\\\x1b]4;130;?\x1b\\";

// The meaning of a complete string sequence from the terminal: `introducer`
// is the letter after Esc (']' for OSC, 'P' for DCS), `body` what stands
// between it and the terminator. Appends a palette_colour reply; anything
// else means nothing.
void interpret_string_sequence(char introducer, std::string_view body, std::vector<DecodedInput>& out);

}  // namespace dipcalc
