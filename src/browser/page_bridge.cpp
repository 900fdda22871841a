#include "browser/page_bridge.h"

#include <emscripten.h>

#include <cmath>

namespace {

// Module.page is the page's side of the bridge, given to the module factory.
EM_JS(void, js_write, (const char* bytes, int size), {
    Module.page.write(HEAPU8.subarray(bytes, bytes + size));
});

EM_JS(int, js_take_input, (char* buffer, int capacity, int* whole), {
    const taken = Module.page.takeInput(capacity);
    HEAPU8.set(taken.bytes, buffer);
    HEAP32[whole >> 2] = taken.whole ? 1 : 0;
    return taken.bytes.length;
});

EM_ASYNC_JS(void, js_wait_for_input, (int timeout_ms), {
    await Module.page.waitForInput(timeout_ms);
});

EM_ASYNC_JS(void, js_sleep, (int ms), {
    await new Promise((resolve) => setTimeout(resolve, ms));
});

EM_JS(void, js_offer_print_job, (const char* text, int size), {
    Module.page.offerPrintJob(HEAPU8.slice(text, text + size));
});

EM_JS(void, js_printer_echo, (int on), {
    Module.page.printerEcho(on !== 0);
});

EM_JS(void, js_ended, (int status), {
    Module.page.ended(status);
});

EM_JS(int, js_check_on, (), {
    return Module.page.check.on ? 1 : 0;
});

EM_JS(void, js_start_nec_run, (const char* deck, int size, int timeout_ms), {
    Module.page.check.startRun(UTF8ToString(deck, size), timeout_ms);
});

EM_ASYNC_JS(void, js_wait_for_nec_run, (int timeout_ms), {
    await Module.page.check.waitForRun(Module.page.input, timeout_ms);
});

// The result's state, as NecRunResult::State numbers it (0 while it
// runs), and the length of its text in UTF-8, which js_take_nec_text then
// copies.
EM_JS(int, js_nec_run_result, (int* text_size), {
    const result = Module.page.check.runResult();
    if (!result) return 0;
    Module.necText = new TextEncoder().encode(result.text);
    HEAP32[text_size >> 2] = Module.necText.length;
    return ['running', 'done', 'failed', 'unavailable', 'timed_out'].indexOf(result.state);
});

EM_JS(void, js_take_nec_text, (char* into), {
    HEAPU8.set(Module.necText, into);
    Module.necText = null;
});

EM_JS(void, js_cancel_nec_run, (), {
    Module.page.check.cancelRun();
});

EM_JS(void, js_show_check, (const char* report, int report_size, const char* svg, int svg_size,
                            const char* plot_text, int plot_text_size), {
    Module.page.check.show(UTF8ToString(report, report_size), UTF8ToString(svg, svg_size),
                           UTF8ToString(plot_text, plot_text_size));
});

}  // namespace

namespace dipcalc::page {

void write(std::string_view bytes) {
    if (!bytes.empty()) js_write(bytes.data(), static_cast<int>(bytes.size()));
}

Input take_input(char* buffer, std::size_t capacity) {
    int whole = 0;
    const int count = js_take_input(buffer, static_cast<int>(capacity), &whole);
    return {static_cast<std::size_t>(count), whole != 0};
}

void wait_for_input(int timeout_ms) { js_wait_for_input(timeout_ms); }

void sleep(int ms) { js_sleep(ms); }

long long now_ms() { return static_cast<long long>(std::floor(emscripten_get_now())); }

void offer_print_job(std::string_view text) { js_offer_print_job(text.data(), static_cast<int>(text.size())); }

void printer_echo(bool on) { js_printer_echo(on ? 1 : 0); }

void ended(int status) { js_ended(status); }

bool check_on() { return js_check_on() != 0; }

void start_nec_run(std::string_view deck, int timeout_ms) {
    js_start_nec_run(deck.data(), static_cast<int>(deck.size()), timeout_ms);
}

void wait_for_nec_run(int timeout_ms) { js_wait_for_nec_run(timeout_ms); }

NecRunResult nec_run_result() {
    int size = 0;
    const int state = js_nec_run_result(&size);
    if (state <= 0) return {};
    NecRunResult result;
    result.state = static_cast<NecRunResult::State>(state);
    result.text.resize(static_cast<std::size_t>(size));
    js_take_nec_text(result.text.data());
    return result;
}

void cancel_nec_run() { js_cancel_nec_run(); }

void show_check(std::string_view report, std::string_view svg, std::string_view plot_text) {
    js_show_check(report.data(), static_cast<int>(report.size()), svg.data(), static_cast<int>(svg.size()),
                  plot_text.data(), static_cast<int>(plot_text.size()));
}

}  // namespace dipcalc::page
