#include "browser/run_in_page.h"

#include "console/console.h"
#include "console/endings.h"
#include "browser/page_bridge.h"
#include "browser/page_device.h"
#include "browser/page_display.h"
#include "browser/print_job.h"
#include "terminal/keys/kitty_keys.h"

namespace dipcalc {

namespace {

// Long enough that a key pressed with the one that ended the program does
// not also end the key wait.
constexpr int brief_pause_ms = 250;

// What the renderer changes and a terminal gets back at the end: colours,
// autowrap, the cursor.
constexpr std::string_view modes_given_back = "\x1b[0m\x1b[?7h\x1b[?25h";

ProgramEnding run_flow(void (*flow)(Console&), Console& console) {
    try {
        flow(console);
    } catch (const ProgramEnding& ending) {
        return ending;
    }
    return ProgramEnding{};
}

void key_wait(PageDisplay& display, PageDevice& device) {
    display.write_plain("\r\nHit any key to return to system");
    page::sleep(brief_pause_ms);
    device.discard_typed_ahead();
    device.wait_for_key_press();
    display.write_plain("\r\n");
}

void carry_out_ending(const ProgramEnding& ending, const TextScreen& screen, PageDisplay& display,
                      PageDevice& device) {
    display.begin_plain(screen);
    if (ending.kind == EndingKind::run_time_error) {
        display.write_plain("\r\n" + error_report_line(ending.number, ending.site) + "\r\n");
    } else if (ending.kind == EndingKind::break_key) {
        device.discard_typed_ahead();
        display.write_plain("*Break*");
    }
    if (ending.kind == EndingKind::run_time_error || ending.kind == EndingKind::break_key) key_wait(display, device);
    display.finish();
}

}  // namespace

int run_in_page(void (*flow)(Console&)) {
    PrintJob printer;
    PageDisplay display(printer);
    TextScreen screen;
    screen.set_listener(&printer);
    PageDevice device(display, printer);
    ErrorSite step_site;
    Console console(screen, device, step_site);

    display.send(bracketed_paste_on);
    const ProgramEnding ending = run_flow(flow, console);
    carry_out_ending(ending, screen, display, device);
    printer.stop();
    display.send(bracketed_paste_off);
    display.send(modes_given_back);
    const int status = exit_status(ending);
    page::ended(status);
    return status;
}

}  // namespace dipcalc
