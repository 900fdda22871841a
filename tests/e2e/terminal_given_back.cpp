/*
 * Joins the termios change since the start with what the mode tracker and the emulated screen
 * still show.
 */
#include "terminal_given_back.h"

namespace dipcalc::e2e {

// Call it once the program has ended: modes still in use would count as left behind.
std::string terminal_left_behind(const PtySession& session) {
    std::string out = termios_difference(session.termios_at_start(), session.termios_now());
    for (const std::string& line : session.modes().leftovers()) out += line + "\n";
    const VtermScreen& screen = session.screen();
    if (!screen.cursor_visible()) out += "cursor left hidden\n";
    if (!screen.pen_is_default()) out += "colours or attributes not reset (no SGR 0 at the end)\n";
    if (screen.alternate_screen()) out += "alternate screen left on\n";
    if (screen.mouse_mode() != 0) out += "mouse reporting left on\n";
    return out;
}

}  // namespace dipcalc::e2e
