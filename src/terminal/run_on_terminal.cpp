/*
 * Builds a console around whatever standard input and output are, runs the flow on it and turns
 * its ending into an exit status. The two descriptors are judged separately, so piped keys may
 * drive a drawn screen and typed keys may produce a transcript. An ending thrown by the keyboard
 * set-up or the flow comes back as a value, so the same display, device and printer echo are still
 * alive to carry it out. The session is restored only after that.
 */
#include "terminal/run_on_terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "console/console.h"
#include "console/endings.h"
#include "console/numeric.h"
#include "terminal/echoed_display.h"
#include "terminal/ending_on_terminal.h"
#include "terminal/output_channel.h"
#include "terminal/piped_device.h"
#include "terminal/printer_echo.h"
#include "terminal/screen_listeners.h"
#include "terminal/signals.h"
#include "terminal/system_calls.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_session.h"
#include "terminal/transcript_display.h"
#include "terminal/transcript_writer.h"

namespace dipcalc {

namespace {

// The modes every drawing session switches, in the order they are made; the
// restore undoes them last first, so the cursor is shown at the very end.
void switch_output_modes(TerminalSession& session) {
    session.switch_on("", "\x1b[?25h");  // the renderer hides the cursor while drawing
    session.switch_on("", "\x1b[?7h");   // the renderer draws with autowrap off
    session.switch_on("", "\x1b[0m");    // the renderer sets colours
}

// The keyboard set-up already waits for the terminal, so a signal can end it too.
ProgramEnding run_flow(void (*flow)(Console&), Console& console, const std::function<void()>& keyboard) {
    try {
        keyboard();
        flow(console);
    } catch (const ProgramEnding& ending) {
        return ending;
    }
    // A flow that simply returns gets the default ending, so the caller has one path for both
    // cases.
    return ProgramEnding{};
}

}  // namespace

int run_on_terminal(void (*flow)(Console&)) {
    SystemCalls& sys = os_calls();
    const bool input_is_terminal = sys.is_terminal(STDIN_FILENO);
    const bool output_is_terminal = sys.is_terminal(STDOUT_FILENO);

    SignalWatch signals;
    TerminalSession session(sys, input_is_terminal ? STDIN_FILENO : -1,
                            output_is_terminal ? STDOUT_FILENO : -1);
    if (input_is_terminal) session.enter_raw_mode();
    if (output_is_terminal) switch_output_modes(session);
    set_floating_point_environment();

    OutputChannel out(sys, STDOUT_FILENO, output_is_terminal);
    TextScreen screen;
    TranscriptWriter transcript(out.pending());
    PrinterEcho printer;
    ScreenListeners listeners;
    std::unique_ptr<Display> display;
    if (output_is_terminal) {
        display = std::make_unique<TerminalDisplay>(
            sys, out, color_mode_from(std::getenv("NO_COLOR"), std::getenv("COLORTERM")));
    } else {
        display = std::make_unique<TranscriptDisplay>(out, transcript);
        // Only the transcript needs to hear each character; the drawn display is handed the whole
        // screen when it is shown.
        listeners.add(transcript);
    }
    listeners.add(printer);
    screen.set_listener(&listeners);

    std::unique_ptr<DeviceBase> device;
    // Does nothing by default, because run_flow calls it unconditionally and an empty
    // std::function would throw.
    std::function<void()> keyboard = [] {};
    if (input_is_terminal) {
        auto keys = std::make_unique<TerminalDevice>(sys, STDIN_FILENO, *display, signals, session);
        // The reference stays good after the move below, which passes on ownership but leaves the
        // device where it is. Both sides must be terminals for this step.
        if (output_is_terminal) keyboard = [&device = *keys, &out] { device.negotiate_keyboard(out); };
        device = std::move(keys);
    } else {
        device = std::make_unique<PipedDevice>(sys, STDIN_FILENO, *display, signals, session);
    }
    Console console(screen, *device);
    // The console needs the device to be constructed, so the device learns of the console only
    // afterwards.
    device->attach(console);
    device->attach_printer(printer);

    ProgramEnding ending = run_flow(flow, console, keyboard);
    EchoedDisplay echoed(*display, printer);
    ending = carry_out_ending(ending, {screen, echoed, *device, sys,
                                       input_is_terminal && output_is_terminal});
    printer.stop_quietly();
    // Pending output goes out before the restore, while the session's modes still hold.
    out.flush_quietly();
    session.restore();
    return exit_status(ending);
}

}  // namespace dipcalc
