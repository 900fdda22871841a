/*
 * Carries out the keyboard watcher's requests between steps, returning at once when there is
 * nothing to do and looping for as long as the program is paused.
 */
#include "console/console.h"

namespace dipcalc {

void break_poll(Console& console) {
    ConsoleDevice& device = console.device;
    bool break_pending = false;
    bool paused = false;
    for (;;) {
        device.collect_input();
        while (auto request = device.take_request()) {
            switch (*request) {
                case Request::break_key:
                    break_pending = true;
                    // A break also lifts the pause; otherwise the loop would go on waiting and not
                    // reach the ending.
                    paused = false;
                    device.set_pause_mode(false);
                    break;
                case Request::pause_toggle:
                    paused = !paused;
                    device.set_pause_mode(paused);
                    break;
                case Request::printer_echo_toggle:
                    console.printer_echo = !console.printer_echo;
                    device.set_printer_echo(console.printer_echo);
                    break;
            }
        }
        if (paused) {
            device.wait_for_input(console.screen, false);
            continue;
        }
        // Acted on only after the queue is drained. break_end throws, so the step that was due
        // does not run.
        if (break_pending) break_end();
        return;
    }
}

}  // namespace dipcalc
