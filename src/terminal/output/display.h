// Where the text screen is shown: drawn on a terminal, written as plain text
// on a terminal that cannot address the cursor, written as a transcript when
// standard output is not a terminal, or drawn in a page. The endings' plain
// output (the report, "*Break*", the key wait) goes the same way.
#pragma once

#include <string_view>

#include "terminal/output/brown_on_few_colours.h"

namespace dipcalc {

class TextScreen;

class Display {
public:
    virtual ~Display() = default;

    // Shows the screen now; the cursor only while `cursor_visible`.
    virtual void show(const TextScreen& screen, bool cursor_visible) = 0;
    // The terminal may have a new size, or may have lost what it showed (a
    // resize, a stopped job continued): the next show draws everything.
    virtual void refresh_size() = 0;

    // Plain console output at the screen's cursor, for the endings: the
    // terminal's own wrapping and scrolling apply, no colours are set.
    virtual void begin_plain(const TextScreen& screen) = 0;
    virtual void write_plain(std::string_view text) = 0;

    virtual void beep() = 0;
    // Sends everything still held back.
    virtual void finish() = 0;

    // Whether the terminal should be asked about its colours at the start
    // (its description promises only 8 or 16), and what it answered.
    virtual bool asks_about_palette() const { return false; }
    virtual void use_palette(const TerminalPalette&) {}
};

}  // namespace dipcalc
