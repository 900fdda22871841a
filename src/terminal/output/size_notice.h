// What a window too small for the screen shows instead of it, the same on
// every host whichever way the screen is drawn: the size it needs and the
// size it has, broken at blanks into the window's rows.
#pragma once

#include <string>
#include <vector>

#include "terminal/output/terminal_size.h"

namespace dipcalc {

// 25 rows on a window of 80x25 or more, 24 on 80x24 (the key-label line is
// then not shown), 0 when the window is too small.
int rows_shown_in(TerminalSize size);

// The notice's rows, each at most the window's width (a word longer than
// that is cut), never more rows than the window has, so nothing scrolls.
std::vector<std::string> size_notice_rows(TerminalSize size);

}  // namespace dipcalc
