// The menu rule: a number typed at a menu, rounded to a 16-bit integer,
// picks the next screen from the menu's table; out of range it ends the
// program with a run-time error report. Defined with the program flow, its
// one caller.
#pragma once

#include <array>

#include "calculator/screen_script.h"
#include "console/endings.h"

namespace dipcalc {

struct MenuTable {
    std::array<ScreenId, 4> answers;  // for the answers 1 to 4
    ScreenId otherwise;               // for 0 and 5 to 255
};

// Under the dipole screen's result.
constexpr MenuTable main_menu{
    {ScreenId::dipole, ScreenId::coil, ScreenId::wire_table, ScreenId::closing}, ScreenId::dipole};
// Under the coil screen's results.
constexpr MenuTable coil_menu{
    {ScreenId::coil, ScreenId::wire_table, ScreenId::dipole, ScreenId::closing}, ScreenId::wire_table};

// A rounded value outside -32768 to 32767 raises "Overflow", an integer
// below 0 or above 255 "Illegal function call", both at `site`.
ScreenId menu_rule(const MenuTable& menu, float choice, ErrorSite site);

}  // namespace dipcalc
