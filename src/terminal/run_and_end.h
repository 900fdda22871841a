// The run after the start, the same in every host: the program flow, then
// its ending carried out (the last screen, the report or "*Break*" also to
// the printer echo, the key wait where the host allows it), with every
// write to standard output bounded from then on, then every start step
// undone, and last a report that standard output could not carry said on
// standard error. Returns the exit status.
#pragma once

#include <string_view>

#include "console/console.h"
#include "terminal/ending.h"
#include "terminal/output/output_channel.h"
#include "terminal/output/printer_echo.h"
#include "terminal/start_steps.h"

namespace dipcalc {

// What a host does at the three points where the run needs it.
class RunHooks {
public:
    // Inside the flow's try, before it: what may already end the program
    // (the keyboard's protocols agreed with a terminal).
    virtual void before_flow() {}
    // Standard output stalled: the terminal given back now, with the little
    // room its reader may still make, before the ending draws anything.
    virtual void give_back_now() noexcept {}
    // One line on standard error, without its line end.
    virtual void write_standard_error(std::string_view line) = 0;

protected:
    ~RunHooks() = default;
};

// What the host's start steps made that the run uses.
struct RunParts {
    Console& console;
    const TextScreen& screen;
    Display& display;
    PrinterEcho& printer;
    EndingDevice& device;
    Pause& pause;
    StartSteps& start;
    OutputChannel* output;   // standard output; null where the host has none (the page)
    bool key_wait_allowed;   // the keys and the screen are both the console's
};

// A reader that does not take the ending's few hundred bytes in this time
// has stalled: the ending gives up on it.
inline constexpr int ending_wait_ms = 1000;

int run_and_end(void (*flow)(Console&), const RunParts& parts, RunHooks& hooks);

}  // namespace dipcalc
