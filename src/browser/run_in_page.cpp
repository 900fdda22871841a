#include "browser/run_in_page.h"

#include "browser/page_bridge.h"
#include "browser/page_device.h"
#include "browser/page_display.h"
#include "browser/print_job.h"
#include "console/console.h"
#include "console/endings.h"
#include "terminal/ending.h"
#include "terminal/keys/kitty_keys.h"

namespace dipcalc {

namespace {

// What the renderer changes and a terminal gets back at the end: colours,
// autowrap, the cursor.
constexpr std::string_view modes_given_back = "\x1b[0m\x1b[?7h\x1b[?25h";

// A pause gives the browser its event loop back meanwhile.
class PagePause final : public Pause {
public:
    void sleep_ms(int ms) override { page::sleep(ms); }
};

ProgramEnding run_flow(void (*flow)(Console&), Console& console) {
    try {
        flow(console);
    } catch (const ProgramEnding& ending) {
        return ending;
    }
    return ProgramEnding{};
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
    PagePause pause;

    display.send(bracketed_paste_on);
    ProgramEnding ending = run_flow(flow, console);
    // The page is always a console with keys to press.
    ending = carry_out_ending(ending, {screen, display, device, pause, true});
    printer.stop();
    display.send(bracketed_paste_off);
    display.send(modes_given_back);
    const int status = exit_status(ending);
    page::ended(status);
    return status;
}

}  // namespace dipcalc
