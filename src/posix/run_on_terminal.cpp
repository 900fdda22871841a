#include "posix/run_on_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/endings.h"
#include "console/numeric.h"
#include "posix/signalled_device.h"
#include "posix/locale_character_set.h"
#include "posix/signals.h"
#include "posix/system_calls.h"
#include "posix/terminal_session.h"
#include "posix/terminfo.h"
#include "terminal/output/displays.h"
#include "terminal/output/output_channel.h"
#include "terminal/output/dumb_terminal_display.h"
#include "terminal/output/printer_echo.h"
#include "terminal/output/transcript_writer.h"
#include "posix/piped_device.h"
#include "posix/terminal_device.h"

namespace dipcalc {

namespace {

// Determined once at the start.
struct ConsoleFlags {
    bool input_is_terminal;
    bool output_is_terminal;
    OutputMode output;
    TerminalCapabilities capabilities;  // of the terminal of standard output
    CharacterSet characters;            // of the locale, for the terminal's bytes both ways
};

ConsoleFlags console_flags(SystemCalls& sys) {
    const bool output_is_terminal = sys.is_terminal(standard_output);
    const char* term = std::getenv("TERM");
    const TerminalCapabilities caps = output_is_terminal ? read_terminfo(term) : TerminalCapabilities{};
    return {sys.is_terminal(standard_input), output_is_terminal, output_mode(output_is_terminal, term, caps), caps,
            locale_character_set()};
}

// The modes every drawing session switches, in the order they are made; the
// restore undoes them last first, so the cursor is shown at the very end.
void switch_output_modes(TerminalSession& session, const ConsoleFlags& flags) {
    session.switch_on("", "\x1b[?25h");  // the renderer hides the cursor while drawing
    session.switch_on("", "\x1b[?7h");   // the renderer draws with autowrap off
    session.switch_on("", "\x1b[0m");    // the renderer sets colours
    // Outside UTF-8 the lines are drawn in the alternate character set: an
    // ending in the middle of a frame must not leave it on.
    if (!flags.characters.utf8 && flags.capabilities.has_line_drawing())
        session.switch_on("", flags.capabilities.exit_line_drawing);
}

// Where the screen goes: drawn on the terminal, written as plain text on a
// terminal that cannot address the cursor, or written as a transcript. The
// transcript writer (behind the dumb terminal display) listens to the screen before
// the printer echo.
std::unique_ptr<Display> make_display(const ConsoleFlags& flags, SystemCalls& sys, OutputChannel& out,
                                      TranscriptWriter& transcript, ScreenListeners& listeners) {
    switch (flags.output) {
        case OutputMode::drawn: {
            const ColorMode colours = color_mode_for(flags.capabilities, std::getenv("TERM"), std::getenv("NO_COLOR"),
                                                     std::getenv("COLORTERM"));
            return std::make_unique<TerminalDisplay>(
                sys, out, drawing_style_for(flags.capabilities, colours, flags.characters));
        }
        case OutputMode::dumb_terminal: {
            auto display = std::make_unique<DumbTerminalDisplay>(out, transcript);
            display->write_glyphs_as(GlyphEncoding::plain(flags.characters));
            listeners.add(*display);
            return display;
        }
        case OutputMode::transcript: break;
    }
    listeners.add(transcript);
    return std::make_unique<TranscriptDisplay>(out, transcript);
}

std::unique_ptr<SignalledDevice> make_device(const ConsoleFlags& flags, const DeviceParts& parts) {
    if (!flags.input_is_terminal) return std::make_unique<PipedDevice>(parts, standard_input);
    auto device = std::make_unique<TerminalDevice>(parts, standard_input);
    device->read_characters_in(flags.characters);
    return device;
}

// A reader that does not take the ending's few hundred bytes in this time
// has stalled: the ending gives up on it.
constexpr int ending_wait_ms = 1000;

// A report that standard output could not carry (the transcript's file is
// full, or standard output is closed) is said where it can be read.
void report_on_standard_error(SystemCalls& sys, const ProgramEnding& ending) {
    write_all(sys, standard_error, error_report_line(ending.number, ending.site) + "\n");
}

// The program cannot run at all: says why on standard error, before any
// screen, and ends with status 1.
int cannot_run(SystemCalls& sys, const char* what, int error) {
    write_all(sys, standard_error, std::string("dipcalc: ") + what + ": " + std::strerror(error) + "\n");
    return 1;
}

// The keyboard negotiation waits for the terminal, so it runs inside the
// flow's try. Bracketed paste and the kitty query are escape sequences: only
// for a terminal that draws.
ProgramEnding run_flow(void (*flow)(Console&), Console& console, SignalledDevice& device, OutputChannel& out,
                       bool draws) {
    try {
        if (draws) device.negotiate_keyboard(out);
        flow(console);
    } catch (const ProgramEnding& ending) {
        return ending;
    }
    return ProgramEnding{};
}

}  // namespace

int run_on_terminal(void (*flow)(Console&)) {
    SystemCalls& sys = os_calls();
    // Gone before the start (with SIGHUP ignored): the ending of a terminal
    // that goes away later, not a redirected stream that cannot be written.
    for (const int fd : {standard_input, standard_output})
        if (sys.is_hung_up_terminal(fd)) return 128 + signal_number::hang_up;
    const ConsoleFlags flags = console_flags(sys);
    const bool draws = flags.output == OutputMode::drawn;

    SignalWatch signals;
    if (signals.error() != 0) return cannot_run(sys, "cannot watch for signals", signals.error());
    // Started in the background: the terminal is not touched before the
    // program is in the foreground, as full-screen programs do.
    const int terminal = flags.input_is_terminal ? standard_input : flags.output_is_terminal ? standard_output : -1;
    if (const auto ended = signals.wait_for_foreground(sys, terminal)) return 128 + *ended;
    ErrorSite step_site;
    OutputChannel out(sys, standard_output, flags.output_is_terminal, step_site);
    TerminalSession session(sys, flags.input_is_terminal ? standard_input : -1, draws ? &out : nullptr);
    if (flags.input_is_terminal && !session.enter_raw_mode()) {
        if (errno == EIO) return 128 + signal_number::hang_up;  // gone in the meantime
        return cannot_run(sys, "cannot set up the terminal", errno);
    }
    if (draws) switch_output_modes(session, flags);

    TextScreen screen;
    // On a terminal the line end is CR LF whatever its output settings: raw
    // mode, or a terminal left without output processing (stty -opost),
    // adds no CR to a bare LF.
    TranscriptWriter transcript(out.pending(), flags.output_is_terminal ? "\r\n" : "\n");
    PrinterEcho printer(sys);
    ScreenListeners listeners;
    const std::unique_ptr<Display> display = make_display(flags, sys, out, transcript, listeners);
    listeners.add(printer);
    screen.set_listener(&listeners);

    const std::unique_ptr<SignalledDevice> device = make_device(flags, {sys, *display, signals, session, printer, step_site});
    Console console(screen, *device, step_site);

    ProgramEnding ending = run_flow(flow, console, *device, out, draws);
    DisplayWithPrinter with_printer(*display, printer);
    const bool key_wait = flags.input_is_terminal && flags.output_is_terminal;
    out.limit_waits(ending_wait_ms);
    ending = carry_out_ending(ending, {screen, with_printer, *device, sys, key_wait, &out});
    device->give_back_unread_input();
    printer.stop_quietly();
    out.flush_quietly();
    session.restore();
    if (ending.kind == EndingKind::run_time_error && out.broken()) report_on_standard_error(sys, ending);
    return exit_status(ending);
}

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
            write_error_report(stage.display, ending.number, ending.site);
        } else if (ending.kind == EndingKind::break_key) {
            stage.device.discard_typed_ahead();
            write_break(stage.display);
        }
        // A key wait whose message could not be shown would wait for nothing.
        const bool shown = stage.output == nullptr || !stage.output->broken();
        if (waits_for_a_key(ending.kind) && stage.key_wait_allowed && shown)
            key_wait(stage.display, stage.device, stage.sys);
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

void key_wait(Display& display, SignalledDevice& device, SystemCalls& sys) {
    // Long enough that a key pressed with the one that ended the program
    // does not also end the wait.
    constexpr int brief_pause_ms = 250;
    display.write_plain("\r\n");
    display.write_plain("Hit any key to return to system");
    sys.sleep_ms(brief_pause_ms);
    device.discard_typed_ahead();
    device.wait_for_key_press();
    display.write_plain("\r\n");
}

namespace {

constexpr std::string_view without_cursor_addressing[] = {
    "dumb", "unknown", "dialup", "network", "lpr", "printer", "glasstty",
};

}  // namespace

bool addresses_cursor(const char* term) {
    if (term == nullptr) return false;
    const std::string_view name(term);
    if (name.empty() || name.starts_with("dumb-")) return false;
    for (const std::string_view dumb : without_cursor_addressing) {
        if (name == dumb) return false;
    }
    return true;
}

OutputMode output_mode(bool output_is_terminal, const char* term, const TerminalCapabilities& caps) {
    if (!output_is_terminal) return OutputMode::transcript;
    if (!addresses_cursor(term)) {
        const std::string_view name = term ? term : "";
        const bool always_dumb = name.empty() || name == "dumb" || name.starts_with("dumb-");
        if (always_dumb || !caps.described) return OutputMode::dumb_terminal;
    }
    if (!caps.described) return OutputMode::drawn;
    return caps.addresses_cursor ? OutputMode::drawn : OutputMode::dumb_terminal;
}

}  // namespace dipcalc
