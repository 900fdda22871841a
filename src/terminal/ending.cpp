#include "terminal/ending.h"

#include "terminal/output/output_channel.h"

namespace dipcalc {

namespace {

bool waits_for_a_key(EndingKind kind) {
    return kind == EndingKind::run_time_error || kind == EndingKind::break_key;
}

}  // namespace

ProgramEnding carry_out_ending(const ProgramEnding& ending, const EndingStage& stage) {
    stage.device.begin_ending();
    stage.device.leave_pause();
    try {
        stage.display.begin_plain(stage.screen);
        if (ending.kind == EndingKind::run_time_error) {
            write_error_report(stage.display, ending.number, ending.site);
        } else if (ending.kind == EndingKind::break_key) {
            stage.device.discard_typed_ahead();
            write_break(stage.display);
        }
        // A key wait whose message could not be shown would wait for nothing.
        const bool shown = stage.output == nullptr || !stage.output->broken();
        if (waits_for_a_key(ending.kind) && stage.key_wait_allowed && shown)
            key_wait(stage.display, stage.device, stage.pause);
        stage.display.finish();
    } catch (const ProgramEnding& later) {
        return later;
    }
    return ending;
}

void write_error_report(Display& display, ErrorNumber number, ErrorSite site) {
    display.write_plain("\r\n" + error_report_line(number, site) + "\r\n");
}

void write_break(Display& display) { display.write_plain("*Break*"); }

void key_wait(Display& display, EndingDevice& device, Pause& pause) {
    // Long enough that a key pressed with the one that ended the program
    // does not also end the wait.
    constexpr int brief_pause_ms = 250;
    display.write_plain("\r\n");
    display.write_plain("Hit any key to return to system");
    pause.sleep_ms(brief_pause_ms);
    device.discard_typed_ahead();
    device.wait_for_key_press();
    display.write_plain("\r\n");
}

}  // namespace dipcalc
