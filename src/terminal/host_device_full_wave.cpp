// The devices' full-wave check row, the same in every host: the host gives
// only its check of one design.
#include <vector>

#include "terminal/host_device.h"

namespace dipcalc {

namespace {

constexpr int check_row_budget_ms = 2000;
// A Ctrl+C breaks when an entry reads it: it stays typed ahead for the menu.
constexpr KeyEvent ctrl_c = KeyEvent::of_byte(3);

}  // namespace

std::optional<std::string> HostDevice::full_wave_check(const TextScreen& screen, const DesignedDipole& dipole) {
    if (!full_wave_rows_) return std::nullopt;
    const auto begin = [&] {
        screen_ = &screen;
        cursor_visible_ = false;
        if (shown_.is_new(screen, false)) display_.show(screen, false);
    };
    std::vector<Request> held;
    bool broken = false;
    const auto keep_going = [&] {
        collect_input();
        while (const auto request = input_.take_request()) {
            held.push_back(*request);
            if (*request == Request::break_key) broken = true;
        }
        return !broken && !input_.holds_typed_ahead(ctrl_c);
    };
    std::optional<std::string> row = full_wave_rows_(dipole, check_row_budget_ms, begin, keep_going);
    for (const Request request : held) input_.request(request);
    return row;
}

}  // namespace dipcalc
