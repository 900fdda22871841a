#include "calculator/closing_screen.h"

#include <gtest/gtest.h>

#include "support/scripted_calculator.h"
#include "support/screen_picture.h"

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

    std::vector<testing::PrintedLine> lines(4);
    lines.push_back({"                     * * * * * PROGRAM COMPLETED * * * * * * *"});
    const testing::ScreenPicture expected = testing::lines_on_screen(lines);
    EXPECT_EQ(testing::screen_text(s.screen), expected.text);
    EXPECT_EQ(testing::screen_colours(s.screen), expected.colours);
    EXPECT_EQ(s.screen.cursor_row(), 6);
    EXPECT_EQ(s.screen.cursor_column(), 1);
    EXPECT_EQ(s.device.waits_seen.size(), 0u);
}

}  // namespace
}  // namespace dipcalc
