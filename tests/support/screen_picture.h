// Whole-screen pictures for tests: the text of all 25 rows and their colours
// as readable multi-line strings, so that a test compares a whole screen at
// once and a failure shows the rows that differ.
#pragma once

#include <string>
#include <vector>

#include "console/text_screen.h"

namespace dipcalc::testing {

// The 25 rows without their trailing blanks, one per line.
std::string screen_text(const TextScreen& screen);

// The colours of the 25 rows, one per line, as runs of a background letter
// and a length: "r79 k1" is 79 cells on red, then one on black. Letters:
// k black, b blue, g green, c cyan, r red, m magenta, y brown, w white;
// upper case where the foreground is not bright white.
std::string screen_colours(const TextScreen& screen);

// Joins rows given one per element into the picture form above.
std::string picture(const std::vector<std::string>& rows);

// One line of output as it first lands on the screen, with its colours in
// the run form above.
struct PrintedLine {
    std::string text;
    std::string colours = "k80";
};

struct ScreenPicture {
    std::string text;
    std::string colours;
};

// The screen after `lines` were printed from row 1 of a cleared black screen,
// each taking one row: rows 1 to 24 show the last 24 of them, row 25 is blank.
ScreenPicture lines_on_screen(const std::vector<PrintedLine>& lines);

void append(std::vector<PrintedLine>& lines, const std::vector<PrintedLine>& more);

}  // namespace dipcalc::testing
