/*
 * Turns a typed menu number into the next screen, testing range and table on the rounded value, so
 * 3.7 counts as answer 4.
 */
#include "calculator/menu_rule.h"

#include "console/numeric.h"

namespace dipcalc {

ScreenId menu_rule(const MenuTable& menu, float choice, ErrorSite site) {
    const IntegerResult answer = round_to_integer(choice);
    if (answer.error != ErrorNumber::none) raise_error(answer.error, site);
    if (answer.value < 0 || answer.value > 255) raise_error(ErrorNumber::illegal_function_call, site);
    if (answer.value >= 1 && answer.value <= 4) return menu.answers[static_cast<std::size_t>(answer.value - 1)];
    return menu.otherwise;
}

}  // namespace dipcalc
