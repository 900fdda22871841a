// Makes the console ready on this process's terminal (or its redirected
// standard input and output), runs the program flow on it, carries out the
// ending and gives the terminal back as it was found.
#pragma once

#include <cstdint>

#include "console/endings.h"
#include "terminal/output/displays.h"
#include "terminal/output/terminal_capabilities.h"

namespace dipcalc {

class Console;

// Returns the exit status of the ending.
int run_on_terminal(void (*flow)(Console&));

// Carrying out an ending on the console: the last screen drawn, then the
// plain output of the ending kind (the report or "*Break*"), then, for those
// two kinds and only when standard input and output are both terminals, the
// key wait. A signal or a lost terminal during this replaces the ending.
class SignalledDevice;
class Display;
class OutputChannel;
class SystemCalls;
class TextScreen;

struct EndingStage {
    const TextScreen& screen;
    Display& display;
    SignalledDevice& device;
    SystemCalls& sys;
    bool key_wait_allowed;  // standard input and output are both terminals
    const OutputChannel* output = nullptr;  // broken: the key wait is left out
};

// Returns the ending as it was finally carried out.
ProgramEnding carry_out_ending(const ProgramEnding& ending, const EndingStage& stage);

// The endings' plain console output: the run-time error report, "*Break*"
// and the key wait. Written at the console's cursor, not through the text
// screen, with CR LF as the line end.
class SignalledDevice;
class SystemCalls;

// CR LF, the report line, CR LF.
void write_error_report(Display& display, ErrorNumber number, ErrorSite site);
// "*Break*" at the cursor, with no line end before it.
void write_break(Display& display);
// CR LF, "Hit any key to return to system", a brief pause, the keys typed
// ahead discarded, one key press waited for and not shown, CR LF.
void key_wait(Display& display, SignalledDevice& device, SystemCalls& sys);

// How the screen reaches standard output: drawn on a terminal that can
// address the cursor, written as plain text on one that cannot, or written
// as a transcript when standard output is not a terminal at all.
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

}  // namespace dipcalc
