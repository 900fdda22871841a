// The bytes of a redirected standard input as the line editor's keys, for
// every host: CR, LF and CR LF each end a line as one Enter (so a Unix text
// file reads as its lines, not as one long line), every other byte is its
// own key, and a last line without a line end is a line all the same (an
// editor that leaves no final newline is common).
#pragma once

#include <optional>

#include "console/key_event.h"

namespace dipcalc {

class RedirectedLines {
public:
    // The key of one byte: none for the LF of a CR LF.
    std::optional<KeyEvent> take(char byte);
    // The input has ended: an open last line gets its Enter.
    std::optional<KeyEvent> end();
    // The last byte was a CR: an LF right after it belongs to that line end.
    bool after_cr() const { return after_cr_; }
    // A line far too long is refused a byte at a time: the beeps of one line
    // are one. True when this beep is the line's first.
    bool first_beep_of_line() {
        const bool first = !beeped_in_line_;
        beeped_in_line_ = true;
        return first;
    }

private:
    bool after_cr_ = false;
    bool line_open_ = false;  // bytes taken since the last line end
    bool beeped_in_line_ = false;
};

}  // namespace dipcalc
