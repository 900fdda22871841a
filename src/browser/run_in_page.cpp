#include "browser/run_in_page.h"

#include <optional>

#include "browser/page_bridge.h"
#include "browser/page_check_row.h"
#include "browser/page_device.h"
#include "browser/page_display.h"
#include "browser/print_job.h"
#include "console/console.h"
#include "terminal/keys/kitty_keys.h"
#include "terminal/run_and_end.h"
#include "terminal/start_steps.h"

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

// The page has no standard error: a report stands on its screen.
class PageRunHooks final : public RunHooks {
public:
    void write_standard_error(std::string_view) override {}
};

// Everything the start makes, each made by one step and given back by its
// undoing, as in the other hosts.
struct PageParts {
    ErrorSite step_site;
    std::optional<PrintJob> printer;
    TextScreen screen;
    std::optional<PageDisplay> display;
    std::optional<PageDevice> device;
    std::optional<Console> console;
};

std::vector<StartStep> start_steps(PageParts& p) {
    return {
        {"the printer echo",
         [&]() -> std::optional<int> {
             p.printer.emplace();
             return std::nullopt;
         },
         // A job still open is offered to the user.
         [&] { p.printer->stop_quietly(); }},
        {"the screen and its display",
         [&]() -> std::optional<int> {
             p.display.emplace();
             p.screen.set_listener(&*p.printer);
             return std::nullopt;
         },
         [&] { p.screen.set_listener(nullptr); }},
        {"bracketed paste",
         [&]() -> std::optional<int> {
             p.display->send(bracketed_paste_on);
             return std::nullopt;
         },
         [&] {
             p.display->send(bracketed_paste_off);
             p.display->send(modes_given_back);
         }},
        {"the device",
         [&]() -> std::optional<int> {
             p.device.emplace(*p.display, *p.printer, p.step_site);
             p.device->check_full_waves(page_check_row);  // while the page's switch is on
             p.console.emplace(p.screen, *p.device, p.step_site);
             return std::nullopt;
         },
         {}},
    };
}

}  // namespace

int run_in_page(void (*flow)(Console&)) {
    PageParts parts;
    StartSteps start;
    PagePause pause;
    PageRunHooks hooks;
    int status = 1;
    if (const std::optional<int> failed = start.run(start_steps(parts))) {
        status = *failed;
    } else {
        // The page is always a console with keys to press.
        status = run_and_end(
            flow, {*parts.console, parts.screen, *parts.display, *parts.printer, *parts.device, pause, start, nullptr, true},
            hooks);
    }
    page::ended(status);
    return status;
}

}  // namespace dipcalc
