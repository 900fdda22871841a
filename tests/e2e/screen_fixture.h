// The comparison of an expected screen (a fixture, see
// support/screen_fixture.h for the format) with the emulator's cells.
#pragma once

#include <string>

#include "support/screen_fixture.h"
#include "support/vterm_screen.h"

namespace dipcalc::e2e {

using testing::Cell;
using testing::CellColor;
using testing::CursorPos;
using testing::VtermScreen;
using testing::ScreenFixture;
using testing::fixture_path;
using testing::load_fixture;
using testing::parse_fixture;
using testing::top_rows;

// How the program was told to send colours, hence what the cells must hold:
// palette indices (DOS blue 1 is ANSI 4...) or 24-bit values of the palette;
// or, behind a multiplexer that turns one form into another (24-bit colour
// into the nearest of 256), any form, read as the palette colour nearest to it.
enum class ColorMode { ansi16, truecolor, nearest };

// The letter of a cell colour under the mode: '.' for the terminal default,
// '?' for a colour the mode does not send.
char color_letter(const CellColor& color, ColorMode mode);

// Empty when the screen matches; otherwise each differing row, expected
// against actual with the first differing column marked, then the whole
// screen written as a fixture.
std::string compare_screen(const ScreenFixture& expected, const VtermScreen& screen, ColorMode mode);

// The screen written in the fixture format (text and background, and the
// foreground block, and the cursor).
std::string screen_as_fixture(const VtermScreen& screen, ColorMode mode);

}  // namespace dipcalc::e2e
