// Entries that make a formula fail, for the screen tests in-process and on a
// terminal alike: the lines typed on the screen (for the coil screen, after
// the typical pass of the dipole screen and its menu answer 2), the error,
// and the step of the formula that raises it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "calculator/screen_script.h"
#include "console/endings.h"

namespace dipcalc::testing {

struct FormulaEndingCase {
    const char* name;
    ScreenId screen;  // dipole or coil
    std::vector<std::string_view> typed;
    ErrorNumber error;
    std::uint16_t formula_step;
};

inline void PrintTo(const FormulaEndingCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<FormulaEndingCase> formula_endings = {
    {"HalfLengthEqualsB", ScreenId::dipole, {"20", "10", "0.1", "7"}, ErrorNumber::illegal_function_call, 8},
    {"NegativeA", ScreenId::dipole, {"-50", "10", "0.0641", "7.15"}, ErrorNumber::illegal_function_call, 8},
    {"NegativeD", ScreenId::dipole, {"50", "10", "-0.0641", "7.15"}, ErrorNumber::illegal_function_call, 2},
    {"LogOfNegativeAtStep2", ScreenId::dipole, {"100", "40", "0.1", "7.2"}, ErrorNumber::illegal_function_call, 2},
    {"FirstTermTooLarge", ScreenId::dipole, {"60", "15", "1E-10", "1E-30"}, ErrorNumber::overflow, 1},
    {"DivisorOfStep6Zero", ScreenId::dipole, {"50", "117", "1", "2"}, ErrorNumber::division_by_zero, 6},
    {"ZeroOverZeroAtStep6", ScreenId::dipole, {"50", "117", "54", "2"}, ErrorNumber::overflow, 6},
    {"DivisionByZeroAtStep17", ScreenId::dipole, {"50", "10", "0.0641", "1E-25"}, ErrorNumber::division_by_zero, 17},
    // The second chance of the coil form takes whatever it is given.
    {"ZeroFormTypedTwice", ScreenId::coil, {"64.1", "", "", "20"}, ErrorNumber::division_by_zero, 6},
    {"ZeroFormDiameter", ScreenId::coil, {"64.1", "0", "0", "20"}, ErrorNumber::division_by_zero, 6},
    {"ZeroFormAndZeroInductance", ScreenId::coil, {"64.1", "0", "0", "0"}, ErrorNumber::overflow, 6},
    {"SmallNegativeInductance", ScreenId::coil, {"64.1", "2", "-1"}, ErrorNumber::illegal_function_call, 5},
    {"TinyFormDiameter", ScreenId::coil, {"64.1", "1E-30", "20"}, ErrorNumber::overflow, 6},
};

inline std::vector<FormulaEndingCase> formula_endings_on(ScreenId screen) {
    std::vector<FormulaEndingCase> on_screen;
    for (const FormulaEndingCase& c : formula_endings)
        if (c.screen == screen) on_screen.push_back(c);
    return on_screen;
}

}  // namespace dipcalc::testing
