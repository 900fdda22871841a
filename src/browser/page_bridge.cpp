/*
 * Each bridge function passes its call to a small JavaScript body that reaches the page through
 * Module.page, with views, bools and results turned into pointers, sizes and ints on the way. The
 * EM_ASYNC_JS bodies suspend the program until the page's promise resolves, so the caller's locals
 * and loops simply carry on afterwards. The check's row is fetched in two calls that share the
 * encoded text in Module.checkText, and check_row makes them in the order they need.
 */
#include "browser/page_bridge.h"

#include <emscripten.h>

#include <cmath>

namespace {

// Module.page is the page's side of the bridge, given to the module factory.
EM_JS(void, js_write, (const char* bytes, int size), {
    Module.page.write(HEAPU8.subarray(bytes, bytes + size));
});

// The page must hand back at most capacity bytes, since they are copied into buffer as they come.
// HEAP32 is indexed by int and not by byte, hence the shift: address 4096 is element 1024.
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

// slice copies the bytes, where js_write passes a view of the program's memory. The page can
// therefore keep the job after the caller has cleared its text.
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

EM_JS(int, js_check_on, (), {
    return Module.page.check.on ? 1 : 0;
});

EM_JS(void, js_start_check_row, (float A, float B, float D, float F, float L, int timeout_ms), {
    Module.page.check.startRow({A, B, D, F, L}, timeout_ms);
});

EM_ASYNC_JS(void, js_wait_for_check_row, (int timeout_ms), {
    await Module.page.check.waitForRow(Module.page.input, timeout_ms);
});

// The row's state, as CheckRow::State numbers it (0 while it runs), and
// the length of its text in UTF-8, which js_take_check_text then copies.
EM_JS(int, js_check_row, (int* text_size), {
    const result = Module.page.check.rowResult();
    if (!result) return 0;
    Module.checkText = new TextEncoder().encode(result.text);
    HEAP32[text_size >> 2] = Module.checkText.length;
    return ['running', 'done', 'unavailable', 'timed_out'].indexOf(result.state);
});

// Needs a js_check_row that returned a finished state just before, and room at `into` for the
// length it gave. The text is dropped once copied, so it can be taken once.
EM_JS(void, js_take_check_text, (char* into), {
    HEAPU8.set(Module.checkText, into);
    Module.checkText = null;
});

EM_JS(void, js_cancel_check, (), {
    Module.page.check.cancel();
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

bool check_on() { return js_check_on() != 0; }

void start_check_row(float A, float B, float D, float F, float L, int timeout_ms) {
    js_start_check_row(A, B, D, F, L, timeout_ms);
}

void wait_for_check_row(int timeout_ms) { js_wait_for_check_row(timeout_ms); }

CheckRow check_row() {
    int size = 0;
    const int state = js_check_row(&size);
    // Takes in -1 as well, which indexOf gives for a state name not in the list: it reads as still
    // running and never becomes an enum value.
    if (state <= 0) return {};
    CheckRow row;
    row.state = static_cast<CheckRow::State>(state);
    // The size counts UTF-8 bytes, not characters, and the string must have it before the copy
    // writes straight into its storage.
    row.text.resize(static_cast<std::size_t>(size));
    js_take_check_text(row.text.data());
    return row;
}

void cancel_check() { js_cancel_check(); }

}  // namespace dipcalc::page
