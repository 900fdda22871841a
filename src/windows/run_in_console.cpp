#include "windows/run_in_console.h"

#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/endings.h"
#include "terminal/output/displays.h"
#include "terminal/output/transcript_writer.h"
#include "terminal/pause.h"
#include "terminal/run_and_end.h"
#include "terminal/start_steps.h"
#include "windows/cell_display.h"
#include "windows/console_api.h"
#include "windows/console_keys_device.h"
#include "windows/console_output.h"
#include "windows/console_session.h"
#include "windows/control_events.h"
#include "windows/print_spooler.h"
#include "windows/redirected_device.h"
#include "windows/spooler_port.h"

namespace dipcalc {

namespace {

using SpoolerPrinterEcho = PrinterEchoOn<SpoolerPort>;

// Everything the start makes, each made by one step and given back by its
// undoing; they point at each other only in the order the steps make them.
struct ConsoleParts {
    ErrorSite step_site;  // set by the step runner, read by the devices and the output
    std::wstring check_engine;  // nec2c.exe for the full-wave check; empty: no check
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    std::optional<ConsoleSession> session;
    ConsoleSession::Drawing drawing = ConsoleSession::Drawing::vt;
    ControlEvents control;
    std::optional<ConsoleOutput> out;
    TextScreen screen;
    std::optional<TranscriptWriter> transcript;
    std::optional<SpoolerPrinterEcho> printer;
    ScreenListeners listeners;
    std::unique_ptr<Display> display;
    std::unique_ptr<WindowsDevice> device;
    std::optional<Console> console;
};

class SleepingPause final : public Pause {
public:
    explicit SleepingPause(ConsoleApi& api) : api_(api) {}
    void sleep_ms(int ms) override { api_.sleep_ms(static_cast<DWORD>(ms)); }

private:
    ConsoleApi& api_;
};

// Bounded as the ending's other writes: standard error may be the same
// stalled pipe as standard output.
void write_error_line(ConsoleApi& api, std::string_view line) {
    const std::string with_end = std::string(line) + "\r\n";
    DWORD written = 0;
    api.write_file_within(api.standard_handle(STD_ERROR_HANDLE), with_end.data(), static_cast<DWORD>(with_end.size()),
                          written, ending_wait_ms);
}

// The program cannot run at all: says why on standard error, before any
// screen, and ends with status 1.
int cannot_run(ConsoleApi& api, const std::string& why) {
    write_error_line(api, "dipcalc: " + why);
    return 1;
}

// The screen drawn on the console through VT, in the VGA palette's own
// colours (every Windows console with VT mode has 24-bit colour), written in
// UTF-8, with blanks written rather than erased (a console may erase with
// its default colours); as cells where the console does not interpret VT; or
// the transcript when standard output is no console.
std::unique_ptr<Display> make_display(const FoundConsole& found, ConsoleParts& p, ConsoleApi& api) {
    if (found.output_is_console && p.drawing == ConsoleSession::Drawing::vt) {
        return std::make_unique<TerminalDisplay>(*p.out, DrawingStyle{ColorMode::truecolor, false, GlyphEncoding()});
    }
    if (found.output_is_console) return std::make_unique<CellDisplay>(api, p.output, found.cursor);
    p.listeners.add(*p.transcript);
    return std::make_unique<TranscriptDisplay>(*p.out, *p.transcript);
}

std::unique_ptr<WindowsDevice> make_device(const FoundConsole& found, ConsoleParts& p, ConsoleApi& api) {
    const WindowsDeviceParts parts{api, p.input, *p.display, p.control, *p.printer, p.step_site};
    std::unique_ptr<WindowsDevice> device;
    if (found.input_is_console) device = std::make_unique<ConsoleKeysDevice>(parts);
    else device = std::make_unique<RedirectedDevice>(parts);
    if (!p.check_engine.empty()) device->check_with(p.check_engine);
    return device;
}

// The start, step by step; each later step may point at what an earlier one made.
std::vector<StartStep> start_steps(ConsoleParts& p, ConsoleApi& api, PrintSpooler& spooler) {
    return {
        {"the console as found",
         [&]() -> std::optional<int> {
             p.session.emplace(api, p.input, p.output);
             p.session->find();
             give_back_console_on_crash(*p.session);
             return std::nullopt;
         },
         [&] {
             stop_giving_back_console_on_crash();
             p.session->restore();
         }},
        {"the control events",
         [&]() -> std::optional<int> {
             if (!p.control.install()) return cannot_run(api, "cannot watch for Ctrl+Break");
             return std::nullopt;
         },
         [&] { p.control.remove(); }},
        {"keys as key events",
         [&]() -> std::optional<int> {
             if (!p.session->take_keys()) return cannot_run(api, "cannot read keys from the console");
             return std::nullopt;
         },
         {}},
        {"the window's title",
         [&]() -> std::optional<int> {
             p.session->name_window(L"dipcalc");
             return std::nullopt;
         },
         {}},
        {"the way to draw",
         [&]() -> std::optional<int> {
             p.drawing = p.session->choose_drawing();
             return std::nullopt;
         },
         {}},
        {"standard output",
         [&]() -> std::optional<int> {
             p.out.emplace(api, p.output, p.session->found().output_is_console, p.step_site);
             return std::nullopt;
         },
         // What the output holds goes out before the console is given back.
         [&] { p.out->flush_quietly(); }},
        // Windows text files end their lines with CR LF, as the console does.
        {"the transcript",
         [&]() -> std::optional<int> {
             p.transcript.emplace(p.out->write_buffer(), "\r\n");
             return std::nullopt;
         },
         {}},
        {"the printer echo",
         [&]() -> std::optional<int> {
             p.printer.emplace(spooler, api);
             return std::nullopt;
         },
         [&] { p.printer->stop_quietly(); }},
        // The display's listener first, then the printer's.
        {"the display",
         [&]() -> std::optional<int> {
             p.display = make_display(p.session->found(), p, api);
             p.listeners.add(*p.printer);
             p.screen.set_listener(&p.listeners);
             return std::nullopt;
         },
         [&] { p.screen.set_listener(nullptr); }},
        {"the device",
         [&]() -> std::optional<int> {
             p.device = make_device(p.session->found(), p, api);
             p.console.emplace(p.screen, *p.device, p.step_site);
             return std::nullopt;
         },
         [&] { p.device->give_back_unread_input(); }},
    };
}

// The run's hooks in the console: a report on standard error ends its
// line as Windows text does.
class ConsoleRunHooks final : public RunHooks {
public:
    ConsoleRunHooks(ConsoleApi& api, ConsoleParts& parts) : api_(api), parts_(parts) {}

    void give_back_now() noexcept override { parts_.session->restore(); }
    void write_standard_error(std::string_view line) override { write_error_line(api_, line); }

private:
    ConsoleApi& api_;
    ConsoleParts& parts_;
};

}  // namespace

int run_in_console(void (*flow)(Console&), const std::wstring& check_engine) {
    return run_in_console(flow, windows_calls(), windows_spooler(), check_engine);
}

int run_in_console(void (*flow)(Console&), ConsoleApi& api, PrintSpooler& spooler, const std::wstring& check_engine) {
    ConsoleParts parts;
    parts.check_engine = check_engine;
    parts.input = api.standard_handle(STD_INPUT_HANDLE);
    parts.output = api.standard_handle(STD_OUTPUT_HANDLE);
    StartSteps start;
    if (const std::optional<int> failed = start.run(start_steps(parts, api, spooler))) return *failed;

    const FoundConsole& found = parts.session->found();
    const bool key_wait = found.input_is_console && found.output_is_console;
    SleepingPause pause(api);
    ConsoleRunHooks hooks(api, parts);
    return run_and_end(
        flow, {*parts.console, parts.screen, *parts.display, *parts.printer, *parts.device, pause, start, &*parts.out, key_wait},
        hooks);
}

}  // namespace dipcalc
