// The text screen model against the screen fixtures of screen_fixture.h: a
// unit test checks its screen against the same file the end-to-end test
// checks the terminal against, and builds expected screens from its rows.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_screen.h"
#include "support/screen_fixture.h"
#include "support/screen_picture.h"

namespace dipcalc::testing {

// Empty when the screen matches; otherwise each differing row, expected
// against actual, then the whole screen written as a fixture. A fixture
// without a foreground block asks for bright white in every cell, blanks
// included, as every screen of the program prints.
std::string compare_text_screen(const ScreenFixture& expected, const TextScreen& screen);

// For EXPECT_TRUE(shows(screen, load_fixture("closing.screen"))).
::testing::AssertionResult shows(const TextScreen& screen, const ScreenFixture& expected);

// The screen in the fixture format: cursor, text, background, foreground.
std::string text_screen_as_fixture(const TextScreen& screen);

// Row `row` of a fixture as screen bytes (code page 437), from column
// `first` to column `last` (both counted from 1; 0: to the row's end).
std::string fixture_text(const ScreenFixture& fixture, int row, int first = 1, int last = 0);

// Row `row` of a fixture as a line printed on the screen: its text and its
// colours in the run form of screen_picture.h (a blank of any colour is
// taken as bright white, the colour every screen prints in).
PrintedLine fixture_line(const ScreenFixture& fixture, int row);
// Rows `first` to `last` as such lines.
std::vector<PrintedLine> fixture_lines(const ScreenFixture& fixture, int first, int last);

// A screen's test against the screen the end-to-end tests see on a
// terminal: the lines typed with Enter, then `unfinished` typed without it,
// and the keys run out.
struct AsOnTheTerminalCase {
    const char* name;
    std::vector<std::string_view> typed;
    std::string_view unfinished;
    const char* fixture;
};
inline void PrintTo(const AsOnTheTerminalCase& c, std::ostream* os) { *os << c.name; }

}  // namespace dipcalc::testing
