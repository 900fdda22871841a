// Expected screens written as readable fixtures, and their comparison with
// the emulator's cells.
//
// A fixture file holds, one block after the other:
//
//   # comment
//   cursor 10,67          (optional: row,column where the cursor must stand)
//   text                  one row per line between bars, a glyph per column
//   |  * * * LOADED ...  |   (░, U+2591, stands for any glyph)
//   background            one colour letter per column, same rows
//   |rrrrrrrrr...rrrk|
//   foreground            (optional; without it every cell whose expected
//   |WWWW...|              glyph is not a blank must be bright white)
//
// Colour letters, by index of the 16-colour text palette:
//   k black  b blue  g green  c cyan  r red  m magenta  y brown  w grey
//   K dark grey  B  G  C  R  M  Y yellow  W bright white (the bright ones)
//   . the terminal's default colour    * any colour
// Only the rows listed are checked, from row 1 down, and only as many
// columns as a row has (a fixture of 80 columns checks the top-left of a
// wider window).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/vterm_screen.h"

namespace dipcalc::e2e {

using testing::Cell;
using testing::CellColor;
using testing::CursorPos;
using testing::VtermScreen;

// How the program was told to send colours, hence what the cells must hold:
// palette indices (DOS blue 1 is ANSI 4...) or 24-bit values of the palette;
// or, behind a multiplexer that turns one form into another (24-bit colour
// into the nearest of 256), any form, read as the palette colour nearest to it.
enum class ColorMode { ansi16, truecolor, nearest };

struct ScreenFixture {
    std::vector<std::u32string> text;
    std::vector<std::string> background;
    std::vector<std::string> foreground;  // empty: the bright-white-text rule
    std::optional<CursorPos> cursor;
};

// The fixture's first `rows` rows (row 25 is not shown in a 24-row window).
ScreenFixture top_rows(ScreenFixture fixture, int rows);

std::filesystem::path fixture_path(const std::string& name);
// Throws std::runtime_error with the line at fault for a malformed file.
ScreenFixture load_fixture(const std::string& name);
ScreenFixture parse_fixture(const std::string& content, const std::string& origin = "fixture");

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
