// Numbers placed into the one numeric field of a template line: "###.##"
// style fields, the value rounded from its exact decimal digits, right-aligned,
// and the "%" forms when it does not fit.
#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.h"

namespace dipcalc {

// The text of `value` for a field of `integer_positions` "#" before the point
// and `decimals` after it: exactly the field's width when it fits, otherwise a
// "%" form that is wider. A field without a point ("###", `point` false, no
// decimals) shows none, in every form.
std::string format_number(int integer_positions, int decimals, float value, bool point = true);

// Prints the template from the cursor with its field filled, each byte by
// put_char, then end_line. No fit check: an overflowing number pushes the rest
// of the line on, across the right margin.
void print_formatted(TextScreen& screen, std::string_view template_text, float value);

}  // namespace dipcalc
