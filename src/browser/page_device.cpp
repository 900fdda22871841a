#include "browser/page_device.h"

#include "browser/check_panel.h"
#include "browser/page_bridge.h"
#include "browser/page_nec_engine.h"
#include "terminal/full_wave_row.h"

namespace dipcalc {

namespace {

// The row's bound, every run of the engine included; the panel's whole
// check (the band and the plot's sweep too) has a bound of its own.
constexpr int check_row_bound_ms = 2000;
constexpr int check_panel_bound_ms = 8000;

}  // namespace

bool PageDevice::pump(int timeout_ms) {
    const int timeout = bytes_.wait_limit(timeout_ms, page::now_ms());
    if (timeout != 0) page::wait_for_input(timeout);
    char buffer[256];
    const page::Input input = page::take_input(buffer, sizeof buffer);
    // A lone Esc at the end of its piece was the Esc key: no wait for more.
    bytes_.feed(std::string_view(buffer, input.count), page::now_ms(), input.piece_ended);
    return input.count > 0;
}

void PageDevice::collect_input() {
    // Bounded: a flood of input must not keep the program from its next step.
    for (int i = 0; i < 64 && pump(0); ++i) {
    }
}

void PageDevice::wait_for_input(const TextScreen& screen, bool cursor_visible) {
    display_.show(screen, cursor_visible);
    // A paste is handed over whole: at its end marker, or when the decoder
    // ends a paste whose marker never comes.
    const std::uint64_t mark = input_.arrivals();
    check_for_panel();
    while (!input_.arrived_since(mark)) pump(-1);
}

bool PageDevice::keep_checking() {
    collect_input();
    return !input_.break_waiting();
}

std::optional<std::string> PageDevice::full_wave_check(const TextScreen& screen, const DesignedDipole& dipole) {
    if (!page::check_on()) return std::nullopt;
    display_.show(screen, false);  // the inductance, while the check runs
    PageNecEngine engine(check_row_bound_ms, [this] { return keep_checking(); });
    std::string row = full_wave_row(dipole, engine);
    if (!input_.break_waiting()) panel_to_check_ = dipole;
    return row;
}

// The panel's check, once the row's screen shows: keys typed meanwhile
// are kept, and end the wait for input that follows at once.
void PageDevice::check_for_panel() {
    if (!panel_to_check_) return;
    const DesignedDipole dipole = *panel_to_check_;
    panel_to_check_.reset();
    page::show_check("The check of the whole band runs...\n", {}, {});
    PageNecEngine engine(check_panel_bound_ms, [this] { return keep_checking(); });
    show_check_panel(dipole, engine);
}

void PageDevice::set_printer_echo(bool on) {
    if (on) printer_.start();
    else printer_.stop();
}

KeyboardInput::KeyWaitEnd PageDevice::wait_for_key_press() {
    return input_.wait_for_key_press([this] { pump(-1); });
}

}  // namespace dipcalc
