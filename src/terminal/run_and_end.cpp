#include "terminal/run_and_end.h"

#include "terminal/output/displays.h"

namespace dipcalc {

namespace {

ProgramEnding run_flow(void (*flow)(Console&), Console& console, RunHooks& hooks) {
    try {
        hooks.before_flow();
        flow(console);
    } catch (const ProgramEnding& ending) {
        return ending;
    }
    return ProgramEnding{};
}

}  // namespace

int run_and_end(void (*flow)(Console&), const RunParts& parts, RunHooks& hooks) {
    ProgramEnding ending = run_flow(flow, parts.console, hooks);
    if (parts.output != nullptr) {
        parts.output->limit_waits(ending_wait_ms);
        // The ending came while a write waited for a reader that stalled:
        // the room it may still make goes to giving the terminal back,
        // before any frame, and the ending draws nothing after it.
        if (parts.output->stalled()) {
            parts.output->stop_drawing();
            hooks.give_back_now();
        }
    }
    DisplayWithPrinter with_printer(parts.display, parts.printer);
    ending = carry_out_ending(
        ending, {parts.screen, with_printer, parts.device, parts.pause, parts.key_wait_allowed, parts.output});
    parts.start.undo_all();
    // A report that standard output could not carry (the transcript's file
    // is full, or standard output is closed) is said where it can be read.
    if (ending.kind == EndingKind::run_time_error && parts.output != nullptr && parts.output->broken())
        hooks.write_standard_error(error_report_line(ending.number, ending.site));
    return exit_status(ending);
}

}  // namespace dipcalc
