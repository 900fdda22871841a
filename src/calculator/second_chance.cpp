/*
 * Handles zero entries in two separate script steps: second_chance asks once more, then
 * restart_if_zero judges whatever value is left, so a non-zero entry passes both untouched.
 */
#include "calculator/second_chance.h"

#include "console/console.h"
#include "console/line_input.h"
#include "console/numeric.h"

namespace dipcalc {

void second_chance(Console& console, float& value, int column, std::string_view prompt) {
    if (!is_zero(value)) return;
    console.screen.tab_to(column);
    value = input_number(console, prompt);
}

StepResult restart_if_zero(float value) {
    if (is_zero(value)) return ScreenOutcome::of(ScreenOutcome::Kind::restart);
    return std::nullopt;
}

}  // namespace dipcalc
