// The answers to the two menus and where each leads, in one table for the
// menu rule (given the value the menu entry stores) and for the program flow
// (given the line typed at the menu).
#pragma once

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "calculator/screen_script.h"
#include "console/endings.h"

namespace dipcalc::testing {

struct MenuAnswer {
    const char* name;
    std::string_view typed;
    float choice;                     // what the entry stores for `typed`
    std::optional<ScreenId> at_main;  // nullopt: the program ends with `error`
    std::optional<ScreenId> at_coil;
    ErrorNumber error = ErrorNumber::none;
};

inline void PrintTo(const MenuAnswer& a, std::ostream* os) { *os << a.name; }

namespace menu_answer_table {
using enum ScreenId;
constexpr auto illegal = ErrorNumber::illegal_function_call;
constexpr auto overflow = ErrorNumber::overflow;
constexpr std::optional<ScreenId> ends = std::nullopt;

inline const std::vector<MenuAnswer> rows = {
    {"empty_line", "", 0.0f, dipole, wire_table},
    {"zero", "0", 0.0f, dipole, wire_table},
    {"minus_zero", "-0", -0.0f, dipole, wire_table},
    {"half_rounds_to_even_zero", "0.5", 0.5f, dipole, wire_table},
    {"one", "1", 1.0f, dipole, coil},
    {"one_and_a_half_is_two", "1.5", 1.5f, coil, wire_table},
    {"two", "2", 2.0f, coil, wire_table},
    {"two_and_a_half_is_two", "2.5", 2.5f, coil, wire_table},
    {"three", "3", 3.0f, wire_table, dipole},
    {"three_and_a_half_is_four", "3.5", 3.5f, closing, closing},
    {"four", "4", 4.0f, closing, closing},
    {"four_and_a_half_is_four", "4.5", 4.5f, closing, closing},
    {"four_point_six_is_five", "4.6", 4.6f, dipole, wire_table},
    {"minus_point_four_is_zero", "-0.4", -0.4f, dipole, wire_table},
    {"minus_point_six_is_minus_one", "-0.6", -0.6f, ends, ends, illegal},
    {"five", "5", 5.0f, dipole, wire_table},
    {"255", "255", 255.0f, dipole, wire_table},
    {"256", "256", 256.0f, ends, ends, illegal},
    {"minus_one", "-1", -1.0f, ends, ends, illegal},
    {"32767", "32767", 32767.0f, ends, ends, illegal},
    {"minus_32768", "-32768", -32768.0f, ends, ends, illegal},
    {"32768", "32768", 32768.0f, ends, ends, overflow},
    {"40000", "40000", 40000.0f, ends, ends, overflow},
    {"1E10", "1E10", 1e10f, ends, ends, overflow},
};
}  // namespace menu_answer_table

inline const std::vector<MenuAnswer>& menu_answers = menu_answer_table::rows;

}  // namespace dipcalc::testing
