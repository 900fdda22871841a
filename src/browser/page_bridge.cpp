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

EM_JS(void, js_paused, (int on), {
    Module.page.paused(on !== 0);
});

EM_JS(void, js_ended, (int status), {
    Module.page.ended(status);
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

void paused(bool on) { js_paused(on ? 1 : 0); }

void ended(int status) { js_ended(status); }

}  // namespace dipcalc::page
