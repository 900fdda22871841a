// What the POSIX host finds at its start, once: whether standard input and
// output are terminals, how the screen reaches standard output (drawn on a
// terminal that can address the cursor, written as plain text on one that
// cannot, or written as a transcript when standard output is not a terminal
// at all; chosen from TERM and the terminal database), the terminal's
// capabilities and the locale's character set.
#pragma once

#include <cstdint>

#include "console/character_set.h"
#include "posix/system_calls.h"
#include "terminal/output/terminal_capabilities.h"

namespace dipcalc {

enum class OutputMode : std::uint8_t { drawn, dumb_terminal, transcript };

// A name that says the terminal cannot address the cursor, for a TERM the
// terminal database does not describe: unset or empty, "dumb" or a
// "dumb-..." variant, a name that only says the kind is not known
// ("unknown", "dialup", "network") or that it prints on paper ("lpr",
// "printer", "glasstty"). Every other undescribed name is trusted to
// understand the ANSI sequences the renderer sends.
bool addresses_cursor(const char* term);

// `term` is the value of TERM, null when it is unset. A described terminal
// is drawn on when its entry has cursor addressing and is no hard-copy
// terminal; TERM unset, empty, "dumb" or "dumb-..." always means plain output.
OutputMode output_mode(bool output_is_terminal, const char* term, const TerminalCapabilities& caps);

struct FoundAtStart {
    bool input_is_terminal;
    bool output_is_terminal;
    OutputMode output;
    TerminalCapabilities capabilities;  // of the terminal of standard output
    CharacterSet characters;            // of the locale, for the terminal's bytes both ways

    bool draws() const { return output == OutputMode::drawn; }
};

// Looks at standard input and output, TERM, the terminal database and the locale.
FoundAtStart find_at_start(SystemCalls& sys);

}  // namespace dipcalc
