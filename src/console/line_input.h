// The entries of the screens: a prompt, "? ", one edited line, and its
// conversion into a number or a text. A badly typed line is answered with
// "Redo from start" and the same entry again, so only accepted values return.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/endings.h"

namespace dipcalc {

// Reads one number, stored as a single by the store rule.
float input_number(Console& console, std::string_view prompt);
// Reads one text: a byte string of code page 437, 0 to 255 bytes.
std::string input_text(Console& console, std::string_view prompt);

// The answer to a refused line, which stays on the screen: an empty row, the
// message if any, "Redo from start", and the cursor on the next row for the
// prompt again.
void refuse_entry(TextScreen& screen, ErrorNumber error);

}  // namespace dipcalc
