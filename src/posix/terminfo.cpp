#include "posix/terminfo.h"

#include <term.h>

#include <string_view>

namespace dipcalc {

namespace {

// Boolean capabilities answer 1 when present; 0 when absent, -1 when the
// name is no boolean of this entry.
bool has_flag(const char* name) { return tigetflag(const_cast<char*>(name)) == 1; }

// Without its padding ($<5>: a delay only a real serial line needs).
std::string string_capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    std::string text = value;
    for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        text.erase(at, end + 1 - at);
    }
    return text;
}

// RGB may also be written as a number or a string (the bits per colour).
bool has_direct_colour(int colours) {
    if (colours >= 1 << 24 || has_flag("RGB")) return true;
    if (tigetnum(const_cast<char*>("RGB")) > 0) return true;
    return !string_capability("RGB").empty();
}

// The renderer moves the cursor with CSI row;column H: an entry whose own
// cursor address is anything else (a VT52's Esc Y and two bytes, an ADM-3A's
// Esc =) is a terminal that would show those sequences as garbage.
bool moves_cursor_the_ansi_way(const std::string& cup) {
    if (cup.empty()) return false;
    const char* moved = tiparm(cup.c_str(), 3, 7);
    return moved != nullptr && std::string_view(moved) == "\x1b[4;8H";
}

}  // namespace

TerminalCapabilities read_terminfo(const char* term) {
    TerminalCapabilities caps;
    if (term == nullptr || *term == '\0') return caps;
    int error = 0;
    // With an error pointer setupterm reports a missing entry instead of
    // printing a message and ending the program.
    if (setupterm(term, -1, &error) != 0) {  // ERR
        // 1: the entry is a hard-copy terminal; 0: no entry; -1: no database.
        if (error == 1) {
            caps = TerminalCapabilities{true, false, false, false, 0, false, {}, {}, {}, {}, {}, {}};
            // A hard-copy entry was read all the same, and is ours to free.
            if (cur_term != nullptr) del_curterm(cur_term);
        }
        return caps;
    }
    caps.described = true;
    caps.addresses_cursor = moves_cursor_the_ansi_way(string_capability("cup")) && !has_flag("hc");
    caps.back_colour_erase = has_flag("bce");
    caps.erases_characters = !string_capability("ech").empty();
    const int colours = tigetnum(const_cast<char*>("colors"));
    caps.colours = colours > 0 ? colours : 0;
    caps.direct_colour = has_direct_colour(colours);
    caps.line_drawing_pairs = string_capability("acsc");
    caps.enter_line_drawing = string_capability("smacs");
    caps.exit_line_drawing = string_capability("rmacs");
    caps.enable_line_drawing = string_capability("enacs");
    caps.keypad_transmit_on = string_capability("smkx");
    caps.keypad_transmit_off = string_capability("rmkx");
    del_curterm(cur_term);
    return caps;
}

}  // namespace dipcalc
