// A sensible answer to whatever the program is asking, read from the row
// the cursor stands on: the typical values at the dipole and coil entries,
// Enter at the wire table, a key at the key wait, and the chosen menu answer
// at a menu. Sessions that answer so now and then get through the screens;
// the session's end answers 4 at a menu.
#pragma once

#include <string>
#include <string_view>

namespace dipcalc::soak {

// The bytes to type, Ctrl+U first so that what was typed on the line goes.
// Where the row tells nothing (a repeated menu prompt is a bare "? ", a
// window too small shows a notice), `otherwise` is typed.
std::string sensible_answer(std::string_view cursor_row, int menu_choice, std::string_view otherwise);

}  // namespace dipcalc::soak
