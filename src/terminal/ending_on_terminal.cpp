/*
 * Runs an ending's steps in a fixed order: the device is told first, then come the screen, the
 * words of the ending kind, the key wait and the display's finish.
 */
#include "terminal/ending_on_terminal.h"

#include "console/numeric.h"
#include "terminal/device_base.h"
#include "terminal/display.h"
#include "terminal/plain_output.h"

namespace dipcalc {

namespace {

bool waits_for_a_key(EndingKind kind) {
    return kind == EndingKind::run_time_error || kind == EndingKind::break_key;
}

}  // namespace

ProgramEnding carry_out_ending(const ProgramEnding& ending, const EndingStage& stage) {
    stage.device.begin_ending();
    try {
        stage.display.begin_plain(stage.screen);
        if (ending.kind == EndingKind::run_time_error) {
            set_floating_point_environment();
            write_error_report(stage.display, ending.number, ending.site);
        } else if (ending.kind == EndingKind::break_key) {
            stage.device.discard_typed_ahead();
            write_break(stage.display);
        }
        // Comes after the report or "*Break*", so those words are already written while the
        // program waits.
        if (waits_for_a_key(ending.kind) && stage.key_wait_allowed)
            key_wait(stage.display, stage.device, stage.sys);
        stage.display.finish();
    } catch (const ProgramEnding& later) {
        // The steps after the one that threw, finish among them, are not run.
        return later;
    }
    return ending;
}

}  // namespace dipcalc
