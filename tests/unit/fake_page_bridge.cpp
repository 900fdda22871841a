/*
 * Implements the page bridge's functions over one FakePage shared by the whole test program, so
 * code that calls the bridge can be driven and observed natively. Tests queue input in it and read
 * back what was written; time moves only by waits and sleeps.
 */
#include "fake_page_bridge.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "browser/page_bridge.h"

namespace dipcalc::testing {

namespace {

FakePage the_page;

}  // namespace

int FakePage::beeps() const { return static_cast<int>(std::count(written.begin(), written.end(), '\a')); }

// The page is overwritten in place, so a reference from an earlier call sees the new state.
FakePage& fresh_fake_page() {
    the_page = FakePage{};
    return the_page;
}

}  // namespace dipcalc::testing

namespace dipcalc::page {

using testing::the_page;

void write(std::string_view bytes) { the_page.written += bytes; }

// With "abc" and a capacity of 2, the first call gives "ab" and the second gives "c", marked as
// the piece's end. One call never joins two pieces.
Input take_input(char* buffer, std::size_t capacity) {
    if (the_page.pieces.empty()) return {};
    std::string& piece = the_page.pieces.front();
    const std::size_t count = std::min(capacity, piece.size());
    std::memcpy(buffer, piece.data(), count);
    piece.erase(0, count);
    const bool ended = piece.empty();
    if (ended) the_page.pieces.pop_front();
    return {count, ended};
}

void wait_for_input(int timeout_ms) {
    ++the_page.waits;
    if (!the_page.pieces.empty()) return;
    // A negative timeout means no limit. Only then is a later piece released; a timed wait just
    // moves the clock.
    if (timeout_ms < 0 && !the_page.later.empty()) {
        the_page.pieces.push_back(the_page.later.front());
        the_page.later.pop_front();
        return;
    }
    if (timeout_ms < 0) throw std::runtime_error("the page would wait for ever");
    the_page.clock += timeout_ms;
}

void sleep(int ms) { the_page.clock += ms; }

long long now_ms() { return the_page.clock; }

void offer_print_job(std::string_view text) { the_page.print_jobs.emplace_back(text); }

void printer_echo(bool on) { the_page.printer_echo = on; }

void paused(bool on) { the_page.paused = on; }

void ended(int status) { the_page.ended = status; }

bool check_on() { return the_page.check_on; }

void start_check_row(float, float, float, float, float, int) {}

void wait_for_check_row(int) {}

CheckRow check_row() { return {CheckRow::State::unavailable, "no worker in the fake page"}; }

void cancel_check() {}

}  // namespace dipcalc::page
