// What the terminal database says about the terminal that TERM names, as
// far as drawing the screen needs it, and the choices made from it.
#pragma once

#include <cstdint>
#include <string>

namespace dipcalc {

struct TerminalCapabilities {
    // The database has an entry for TERM. Without one every field keeps its
    // default: ANSI sequences with 16 colours, erased runs of blanks, no
    // alternate character set.
    bool described = false;
    bool addresses_cursor = true;   // cup in the ANSI form (CSI row;column H), and not hard-copy (hc)
    bool back_colour_erase = true;  // bce: an erase fills with the colours in force
    bool erases_characters = true;  // ech
    int colours = 16;               // colors; 0 when the entry has none
    bool direct_colour = false;     // RGB, or colors of 2^24 (the -direct entries)
    // The alternate character set: acsc pairs a VT100 line-drawing
    // character with the one this terminal shows it for; smacs and rmacs
    // switch it on and off; enacs makes it ready once.
    std::string line_drawing_pairs;
    std::string enter_line_drawing;
    std::string exit_line_drawing;
    std::string enable_line_drawing;
    // Keypad-transmit mode (smkx, rmkx): in it the terminal sends the key
    // strings its entry names (st's Delete is Esc [ 3 ~ only then).
    std::string keypad_transmit_on;
    std::string keypad_transmit_off;

    bool has_line_drawing() const { return !line_drawing_pairs.empty() && !enter_line_drawing.empty() && !exit_line_drawing.empty(); }
};

}  // namespace dipcalc
