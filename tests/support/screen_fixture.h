// Expected screens written as readable fixture files, read for the unit
// tests (against the text screen) and the end-to-end tests (against the
// terminal emulator's cells) alike: one file says what a screen shows.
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

namespace dipcalc::testing {

// The letter of palette index i is palette_letters[i].
inline constexpr char palette_letters[] = "kbgcrmywKBGCRMYW";
inline constexpr char32_t any_glyph = U'\u2591';

struct FixtureCursor {
    int row = 1;
    int col = 1;
};

struct ScreenFixture {
    std::vector<std::u32string> text;
    std::vector<std::string> background;
    std::vector<std::string> foreground;  // empty: the bright-white-text rule
    std::optional<FixtureCursor> cursor;
};

// The fixture's first `rows` rows (row 25 is not shown in a 24-row window).
ScreenFixture top_rows(ScreenFixture fixture, int rows);

// The foreground letters a row (counted from 0) must show: its foreground
// block, or by the rule, W under a glyph and any colour under a blank.
std::string expected_foreground(const ScreenFixture& fixture, std::size_t row);

// For comparisons with a screen: a colour letter matches its own or '*'.
inline bool letter_matches(char expected, char actual) { return expected == '*' || expected == actual; }

std::string utf8_of(const std::u32string& glyphs);

// A row of a screen that differs from its fixture, as a report shows it.
struct RowDifference {
    std::string label;  // text, background or foreground
    std::string expected;
    std::string actual;
    int first_col;       // 1-based
    std::string detail;  // more about the first differing cell, or empty
};

// The row, expected against actual, with the first differing column marked.
std::string describe_difference(int row, const RowDifference& d);

std::filesystem::path fixture_path(const std::string& name);
// Throws std::runtime_error with the line at fault for a malformed file.
ScreenFixture load_fixture(const std::string& name);
ScreenFixture parse_fixture(const std::string& content, const std::string& origin = "fixture");

}  // namespace dipcalc::testing
