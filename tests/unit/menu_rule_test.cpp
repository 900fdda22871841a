/*
 * Runs menu_rule over one shared table of menu answers, once against main_menu and once against
 * coil_menu. A row holds the choice, the screen expected from each menu and an error number; where
 * a menu has no expected screen, expect_rule wants the call to end with that error at the given
 * site instead.
 */
#include "calculator/menu_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/ending_of.h"
#include "support/menu_answers.h"

namespace dipcalc {
namespace {

using testing::MenuAnswer;

constexpr ErrorSite site{0x0D10, 56};

class MenuRule : public ::testing::TestWithParam<MenuAnswer> {};

void expect_rule(const MenuTable& menu, const MenuAnswer& c, std::optional<ScreenId> expected) {
    std::optional<ScreenId> next;
    const auto ending = testing::ending_of([&] { next = menu_rule(menu, c.choice, site); });
    if (expected) {
        // ASSERT_FALSE leaves the function on failure, so next is compared only after a call that
        // returned.
        ASSERT_FALSE(ending) << "ended with error " << static_cast<int>(ending->number);
        EXPECT_EQ(next, expected);
    } else {
        ASSERT_TRUE(ending) << "no ending";
        EXPECT_EQ(ending->kind, EndingKind::run_time_error);
        EXPECT_EQ(ending->number, c.error);
        EXPECT_EQ(ending->site, site);
    }
}

TEST_P(MenuRule, AtTheMainMenu) { expect_rule(main_menu, GetParam(), GetParam().at_main); }
TEST_P(MenuRule, AtTheCoilMenu) { expect_rule(coil_menu, GetParam(), GetParam().at_coil); }

INSTANTIATE_TEST_SUITE_P(Table, MenuRule, ::testing::ValuesIn(testing::menu_answers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc
