#include "calculator/closing_screen.h"

#include <gtest/gtest.h>

#include "support/scripted_calculator.h"
#include "support/text_screen_fixture.h"

namespace dipcalc {
namespace {

using testing::ScriptedCalculator;

TEST(ClosingScreen, BannerOnRowFiveOfAClearedScreen) {
    ScriptedCalculator s;
    // Whatever the screen showed before, in white on black as every menu leaves it.
    s.screen.set_color(15, 5);
    for (int i = 0; i < 30; ++i) s.screen.print_line("left over from the screen before");
    s.screen.set_color(15, 0);

    EXPECT_EQ(run_closing_screen(s.console).kind, ScreenOutcome::Kind::end);

    EXPECT_TRUE(testing::shows(s.screen, testing::load_fixture("closing.screen")));
    EXPECT_EQ(s.device.waits_seen.size(), 0u);
}

}  // namespace
}  // namespace dipcalc
