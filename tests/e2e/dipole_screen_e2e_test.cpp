// The dipole screen as a terminal shows it: the blank row, the red banner
// and the blue picture, 79 columns wide with column 80 black, in both colour
// modes and at the usual window sizes, and drawn again after a resize.
#include <gtest/gtest.h>

#include "pty_session.h"
#include "calculator_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

const char* const banner_text = "LOADED DIPOLE ANTENNA PROGRAM";

struct Window {
    const char* name;
    int rows;
    int cols;
    bool truecolor;
};

DIPCALC_E2E_PRINTS_NAME(Window)

const Window windows[] = {
    {"Ansi80x25", 25, 80, false},
    {"Ansi80x24", 24, 80, false},
    {"Truecolor80x25", 25, 80, true},
    {"Truecolor80x24", 24, 80, true},
    {"LargerWindowDrawsTopLeft", 30, 100, false},
};

class DipoleBannerTest : public ::testing::TestWithParam<Window> {};

TEST_P(DipoleBannerTest, RowsOneToNine) {
    const Window& w = GetParam();
    Launch launch;
    launch.rows = w.rows;
    launch.cols = w.cols;
    launch.truecolor = w.truecolor;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_TRUE(screen_matches(load_fixture("dipole_banner.screen"), session,
                               w.truecolor ? ColorMode::truecolor : ColorMode::ansi16));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, DipoleBannerTest, ::testing::ValuesIn(windows),
                         [](const auto& info) { return std::string(info.param.name); });

// A window smaller than 80x24 shows a notice instead of a clipped screen.
const Window small_windows[] = {
    {"OneColumnShort", 24, 79, false},
    {"OneRowShort", 23, 80, false},
    {"Small", 20, 60, true},
};

class SmallWindowTest : public ::testing::TestWithParam<Window> {};

TEST_P(SmallWindowTest, ShowsANoticeInstead) {
    const Window& w = GetParam();
    Launch launch;
    launch.rows = w.rows;
    launch.cols = w.cols;
    launch.truecolor = w.truecolor;
    PtySession session(launch);
    EXPECT_TRUE(session.wait_for_text(size_notice)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_FALSE(session.screen_contains(banner_text));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, SmallWindowTest, ::testing::ValuesIn(small_windows),
                         [](const auto& info) { return std::string(info.param.name); });

// A resize draws the whole screen again: the emulator's screen is wiped
// before each resize, so only a full redraw brings the banner back.
struct Resize {
    const char* name;
    int rows;
    int cols;
    std::vector<std::pair<int, int>> sizes;  // rows, columns, one after the other
};

DIPCALC_E2E_PRINTS_NAME(Resize)

const Resize resizes[] = {
    {"To80x24", 25, 80, {{24, 80}}},
    {"To80x25", 24, 80, {{25, 80}}},
    {"Larger", 25, 80, {{30, 100}}},
    {"TooSmallAndBack", 25, 80, {{20, 60}, {25, 80}}},
    {"StartedTooSmall", 24, 70, {{24, 80}}},
    {"TwiceInARow", 25, 80, {{24, 80}, {25, 80}}},
};

class ResizeTest : public ::testing::TestWithParam<Resize> {};

TEST_P(ResizeTest, RedrawsTheWholeScreen) {
    const Resize& c = GetParam();
    Launch launch;
    launch.rows = c.rows;
    launch.cols = c.cols;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    for (auto [rows, cols] : c.sizes) {
        session.disturb_screen("\x1b[H\x1b[2J");
        session.resize(rows, cols);
        ASSERT_TRUE(session.settle());
    }
    EXPECT_TRUE(screen_matches(load_fixture("dipole_banner.screen"), session, ColorMode::ansi16));
    // Still waiting at the A entry, cursor after its "? ".
    EXPECT_EQ(session.screen().cursor(), (CursorPos{10, 67}));
    session.type("50\r");
    EXPECT_TRUE(session.wait_for_text("B = LENGTH IN FEET"));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, ResizeTest, ::testing::ValuesIn(resizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Resize, ShrinkingShowsTheNoticeInPlaceOfTheScreen) {
    PtySession session(Launch{});
    ASSERT_TRUE(wait_until_ready(session));
    session.resize(20, 60);
    EXPECT_TRUE(session.wait_for_text(size_notice));
    EXPECT_FALSE(session.screen_contains(banner_text));
}

}  // namespace
}  // namespace dipcalc::e2e
