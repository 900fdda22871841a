// The zero rule of the screens' entries: a zero entry gets one second chance,
// prompted at a fixed column; for some entries a zero after that starts the
// screen again.
#pragma once

#include <string_view>

#include "calculator/screen_script.h"

namespace dipcalc {

class Console;

// When `value` is zero: moves to `column` and reads it again after `prompt`.
void second_chance(Console& console, float& value, int column, std::string_view prompt);

// Restart when `value` is still zero, otherwise the next step.
StepResult restart_if_zero(float value);

}  // namespace dipcalc
