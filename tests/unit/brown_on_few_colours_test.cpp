// Brown on an 8/16-colour terminal: the cube's brown where the terminal
// showed it has one, otherwise ANSI 3 with text that can be read on what the
// terminal really shows for it.
#include "terminal/output/brown_on_few_colours.h"

#include <gtest/gtest.h>

namespace dipcalc {
namespace {

TEST(ContrastRatio, KnownPairs) {
    EXPECT_NEAR(contrast_ratio(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(0x123456, 0x123456), 1.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(0xFFFFFF, 0xCDCD00), 1.70, 0.01);  // white on xterm's yellow
    EXPECT_NEAR(contrast_ratio(0xFFFFFF, 0xAA5500), 5.24, 0.01);  // white on VGA brown
    EXPECT_NEAR(contrast_ratio(0xFFFFFF, 0xAF5F00), 4.70, 0.01);  // white on the cube's brown
    EXPECT_EQ(contrast_ratio(0x000000, 0xAA5500), contrast_ratio(0xAA5500, 0x000000));
}

struct PaletteCase {
    const char* name;
    TerminalPalette palette;
    BrownShown shown;
};

const BrownShown cube_white{true, std::nullopt};
const BrownShown cube_black{true, 0};
const BrownShown ansi_white{false, std::nullopt};
const BrownShown ansi_black{false, 0};

const PaletteCase palette_cases[] = {
    {"xterm: both entries reported", {0xCDCD00, 0xAF5F00}, cube_white},
    {"the cube's entry alone", {std::nullopt, 0xAF5F00}, cube_white},
    {"a cube entry made light", {0xCDCD00, 0xFFD75F}, cube_black},
    {"VTE's yellow, no cube", {0xC4A000, std::nullopt}, ansi_black},
    {"PuTTY's yellow", {0xBBBB00, std::nullopt}, ansi_black},
    {"the Windows console's yellow", {0xC19C00, std::nullopt}, ansi_black},
    {"a VGA palette: white on its brown reads", {0xAA5500, std::nullopt}, ansi_white},
    {"nothing said (GNU screen, the Linux console)", {}, ansi_black},
};

TEST(BrownShown, PerPalette) {
    for (const PaletteCase& c : palette_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(brown_shown(c.palette), c.shown);
    }
}

// Whatever the palette, text on brown reads at 4.5:1 or better wherever its
// colour is known.
TEST(BrownShown, TextOnBrownIsReadableWhereTheColourIsKnown) {
    for (std::uint32_t level = 0; level <= 0xFF; level += 0x11) {
        for (const std::uint32_t rgb : {level << 16 | level << 8, level << 16 | (level / 2) << 8, level * 0x010101}) {
            const BrownShown shown = brown_shown({rgb, std::nullopt});
            const std::uint32_t text = shown.text_colour ? 0x000000 : 0xFFFFFF;
            EXPECT_GE(contrast_ratio(text, rgb), 4.5) << std::hex << rgb;
        }
    }
}

}  // namespace
}  // namespace dipcalc
