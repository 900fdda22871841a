#include "calculator/menu_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dipcalc {
namespace {

constexpr ErrorSite site{0x0D10, 56};

struct MenuCase {
    const char* name;
    float choice;
    std::optional<ScreenId> at_main;  // nullopt: the program ends with `error`
    std::optional<ScreenId> at_coil;
    ErrorNumber error = ErrorNumber::none;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuRule : public ::testing::TestWithParam<MenuCase> {};

void expect_rule(const MenuTable& menu, const MenuCase& c, std::optional<ScreenId> expected) {
    try {
        const ScreenId next = menu_rule(menu, c.choice, site);
        ASSERT_TRUE(expected.has_value()) << "no ending";
        EXPECT_EQ(next, *expected);
    } catch (const ProgramEnding& ending) {
        ASSERT_FALSE(expected.has_value()) << "ended with error " << static_cast<int>(ending.number);
        EXPECT_EQ(ending.kind, EndingKind::run_time_error);
        EXPECT_EQ(ending.number, c.error);
        EXPECT_EQ(ending.site, site);
    }
}

TEST_P(MenuRule, AtTheMainMenu) { expect_rule(main_menu, GetParam(), GetParam().at_main); }
TEST_P(MenuRule, AtTheCoilMenu) { expect_rule(coil_menu, GetParam(), GetParam().at_coil); }

using enum ScreenId;
constexpr auto illegal = ErrorNumber::illegal_function_call;
constexpr auto overflow = ErrorNumber::overflow;

const MenuCase cases[] = {
    {"zero", 0.0f, dipole, wire_table},
    {"half_rounds_to_even_zero", 0.5f, dipole, wire_table},
    {"one", 1.0f, dipole, coil},
    {"one_and_a_half_is_two", 1.5f, coil, wire_table},
    {"two", 2.0f, coil, wire_table},
    {"two_and_a_half_is_two", 2.5f, coil, wire_table},
    {"three", 3.0f, wire_table, dipole},
    {"three_and_a_half_is_four", 3.5f, closing, closing},
    {"four", 4.0f, closing, closing},
    {"four_and_a_half_is_four", 4.5f, closing, closing},
    {"four_point_six_is_five", 4.6f, dipole, wire_table},
    {"minus_point_four_is_zero", -0.4f, dipole, wire_table},
    {"minus_zero", -0.0f, dipole, wire_table},
    {"minus_point_six_is_minus_one", -0.6f, std::nullopt, std::nullopt, illegal},
    {"five", 5.0f, dipole, wire_table},
    {"255", 255.0f, dipole, wire_table},
    {"256", 256.0f, std::nullopt, std::nullopt, illegal},
    {"minus_one", -1.0f, std::nullopt, std::nullopt, illegal},
    {"32767", 32767.0f, std::nullopt, std::nullopt, illegal},
    {"minus_32768", -32768.0f, std::nullopt, std::nullopt, illegal},
    {"32768", 32768.0f, std::nullopt, std::nullopt, overflow},
    {"40000", 40000.0f, std::nullopt, std::nullopt, overflow},
    {"1E10", 1e10f, std::nullopt, std::nullopt, overflow},
};

INSTANTIATE_TEST_SUITE_P(Table, MenuRule, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc
