#include "posix/run_on_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/endings.h"
#include "posix/descriptor_output.h"
#include "posix/found_at_start.h"
#include "posix/lp_printer.h"
#include "posix/nec2c_engine.h"
#include "posix/piped_device.h"
#include "posix/signalled_device.h"
#include "posix/signals.h"
#include "posix/system_calls.h"
#include "posix/terminal_device.h"
#include "posix/terminal_session.h"
#include "terminal/full_wave_row.h"
#include "terminal/output/displays.h"
#include "terminal/output/dumb_terminal_display.h"
#include "terminal/output/transcript_writer.h"
#include "terminal/run_and_end.h"
#include "terminal/start_steps.h"

namespace dipcalc {

namespace {

// Everything the start makes, each made by one step and given back by its
// undoing; they point at each other only in the order the steps make them.
// Nothing is made before its step: a start that fails early has only
// touched what it got to.
struct ConsoleParts {
    ErrorSite step_site;  // set by the step runner, read by the devices and the output
    std::optional<SignalWatch> signals;
    std::optional<DescriptorOutput> out;
    std::optional<TerminalSession> session;
    std::optional<TranscriptWriter> transcript;
    std::optional<LpPrinterEcho> printer;
    std::optional<TextScreen> screen;
    std::optional<ScreenListeners> listeners;
    std::unique_ptr<Display> display;
    std::unique_ptr<SignalledDevice> device;
    std::optional<Console> console;
};

// The program cannot run at all: says why on standard error, before any
// screen, and ends with status 1.
int cannot_run(SystemCalls& sys, const char* what, int error) {
    write_standard_error(sys, std::string("dipcalc: ") + what + ": " + std::strerror(error) + "\n");
    return 1;
}

// The modes every drawing session switches, in the order they are made; the
// restore undoes them last first, so the cursor is shown at the very end.
void switch_output_modes(TerminalSession& session, const FoundAtStart& found) {
    session.switch_on("", "\x1b[?25h");  // the renderer hides the cursor while drawing
    session.switch_on("", "\x1b[?7h");   // the renderer draws with autowrap off
    session.switch_on("", "\x1b[0m");    // the renderer sets colours
    // Outside UTF-8 the lines are drawn in the alternate character set: an
    // ending in the middle of a frame must not leave it on.
    if (!found.characters.utf8 && found.capabilities.has_line_drawing())
        session.switch_on("", found.capabilities.exit_line_drawing);
}

// The keys then arrive as the terminal's entry names them.
void switch_keypad_transmit(TerminalSession& session, const FoundAtStart& found) {
    const TerminalCapabilities& caps = found.capabilities;
    if (!caps.keypad_transmit_on.empty() || !caps.keypad_transmit_off.empty())
        session.switch_on(caps.keypad_transmit_on, caps.keypad_transmit_off);
}

// Where the screen goes: drawn on the terminal, written as plain text on a
// terminal that cannot address the cursor, or written as a transcript. The
// transcript writer (behind the dumb terminal display) listens to the screen
// before the printer echo.
std::unique_ptr<Display> make_display(const FoundAtStart& found, ConsoleParts& p) {
    switch (found.output) {
        case OutputMode::drawn: {
            const ColorMode colours = color_mode_for(found.capabilities, std::getenv("TERM"), std::getenv("NO_COLOR"),
                                                     std::getenv("COLORTERM"));
            return std::make_unique<TerminalDisplay>(
                *p.out, drawing_style_for(found.capabilities, colours, found.characters));
        }
        case OutputMode::dumb_terminal: {
            auto display = std::make_unique<DumbTerminalDisplay>(*p.out, *p.transcript);
            display->write_glyphs_as(GlyphEncoding::plain(found.characters));
            p.listeners->add(*display);
            return display;
        }
        case OutputMode::transcript: break;
    }
    p.listeners->add(*p.transcript);
    return std::make_unique<TranscriptDisplay>(*p.out, *p.transcript);
}

std::unique_ptr<SignalledDevice> make_device(const FoundAtStart& found, ConsoleParts& p, SystemCalls& sys) {
    const DeviceParts parts{sys, *p.display, *p.signals, *p.session, *p.printer, p.step_site, &*p.out};
    if (!found.input_is_terminal) return std::make_unique<PipedDevice>(parts, standard_input);
    auto device = std::make_unique<TerminalDevice>(parts, standard_input);
    read_typed_breaks_from(standard_input);
    device->read_characters_in(found.characters);
    device->read_as_line_mode(p.session->typed_in_line_mode());
    return device;
}

// The start, step by step; each later step may point at what an earlier one made.
std::vector<StartStep> start_steps(const FoundAtStart& found, ConsoleParts& p, SystemCalls& sys, bool full_wave_check) {
    return {
        {"the signal watch",
         [&]() -> std::optional<int> {
             p.signals.emplace();
             if (p.signals->error() != 0) return cannot_run(sys, "cannot watch for signals", p.signals->error());
             return std::nullopt;
         },
         [&] { p.signals.reset(); }},
        // Started in the background: the terminal is not touched before the
        // program is in the foreground, as full-screen programs do.
        {"the foreground",
         [&]() -> std::optional<int> {
             const int terminal = found.input_is_terminal    ? standard_input
                                  : found.output_is_terminal ? standard_output
                                                             : -1;
             if (const auto ended = p.signals->wait_for_foreground(sys, terminal)) return 128 + *ended;
             return std::nullopt;
         },
         {}},
        {"standard output",
         [&]() -> std::optional<int> {
             p.out.emplace(sys, standard_output, found.output_is_terminal, p.step_site);
             return std::nullopt;
         },
         {}},
        // The session writes through the output, after what it holds.
        {"the terminal session",
         [&]() -> std::optional<int> {
             p.session.emplace(sys, found.input_is_terminal ? standard_input : -1, found.draws() ? &*p.out : nullptr);
             if (found.input_is_terminal && !p.session->enter_raw_mode()) {
                 if (errno == EIO) return 128 + signal_number::hang_up;  // gone in the meantime
                 return cannot_run(sys, "cannot set up the terminal", errno);
             }
             if (found.draws()) switch_output_modes(*p.session, found);
             if (found.draws() && found.input_is_terminal) switch_keypad_transmit(*p.session, found);
             return std::nullopt;
         },
         // What the output holds goes out before the terminal is given back.
         [&] {
             p.out->flush_quietly();
             p.session->restore();
         }},
        // On a terminal the line end is CR LF whatever its output settings:
        // raw mode, or a terminal left without output processing (stty
        // -opost), adds no CR to a bare LF.
        {"the transcript",
         [&]() -> std::optional<int> {
             p.transcript.emplace(p.out->write_buffer(), found.output_is_terminal ? "\r\n" : "\n");
             return std::nullopt;
         },
         {}},
        {"the printer echo",
         [&]() -> std::optional<int> {
             p.printer.emplace(sys);
             return std::nullopt;
         },
         [&] { p.printer->stop_quietly(); }},
        // The display's listener first, then the printer's.
        {"the screen and its display",
         [&]() -> std::optional<int> {
             p.screen.emplace();
             p.listeners.emplace();
             p.display = make_display(found, p);
             p.listeners->add(*p.printer);
             p.screen->set_listener(&*p.listeners);
             return std::nullopt;
         },
         [&] { p.screen->set_listener(nullptr); }},
        // The switch by value: the steps run after this function has returned.
        {"the device",
         [&, full_wave_check]() -> std::optional<int> {
             p.device = make_device(found, p, sys);
             if (full_wave_check)
                 p.device->check_full_waves([](const DesignedDipole& dipole, int budget_ms,
                                               const std::function<void()>& begin,
                                               const std::function<bool()>& keep_going) {
                     begin();
                     Nec2cEngine engine(budget_ms, keep_going);
                     return std::optional<std::string>(full_wave_row(dipole, engine));
                 });
             p.console.emplace(*p.screen, *p.device, p.step_site);
             return std::nullopt;
         },
         [&] { p.device->give_back_unread_input(); }},
    };
}

// The run's hooks on a POSIX system. The keyboard negotiation waits for
// the terminal, so it runs inside the flow's try; bracketed paste and the
// kitty query are escape sequences, only for a terminal that draws.
class TerminalRunHooks final : public RunHooks {
public:
    TerminalRunHooks(SystemCalls& sys, ConsoleParts& parts, bool draws) : sys_(sys), parts_(parts), draws_(draws) {}

    void before_flow() override {
        if (draws_) parts_.device->negotiate_keyboard(*parts_.out);
    }
    void give_back_now() noexcept override { parts_.session->restore(); }
    void write_standard_error(std::string_view line) override {
        dipcalc::write_standard_error(sys_, std::string(line) + "\n");
    }

private:
    SystemCalls& sys_;
    ConsoleParts& parts_;
    bool draws_;
};

}  // namespace

int run_on_terminal(void (*flow)(Console&), bool full_wave_check) {
    SystemCalls& sys = os_calls();
    // Gone before the start (with SIGHUP ignored): the ending of a terminal
    // that goes away later, not a redirected stream that cannot be written.
    for (const int fd : {standard_input, standard_output})
        if (sys.is_hung_up_terminal(fd)) return 128 + signal_number::hang_up;
    const FoundAtStart found = find_at_start(sys);
    ConsoleParts parts;
    StartSteps start;
    if (const std::optional<int> failed = start.run(start_steps(found, parts, sys, full_wave_check))) return *failed;

    TerminalRunHooks hooks(sys, parts, found.draws());
    const bool key_wait = found.input_is_terminal && found.output_is_terminal;
    return run_and_end(flow,
                       {*parts.console, *parts.screen, *parts.display, *parts.printer, *parts.device, sys, start,
                        &*parts.out, key_wait},
                       hooks);
}

}  // namespace dipcalc
