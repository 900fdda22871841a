// The devices' full-wave check row, the same in every host: the host gives
// only its check of one design.
#include "terminal/host_device.h"

namespace dipcalc {

namespace {

constexpr int check_row_budget_ms = 2000;

}  // namespace

std::optional<std::string> HostDevice::full_wave_check(const TextScreen& screen, const DesignedDipole& dipole) {
    if (!full_wave_rows_) return std::nullopt;
    const auto begin = [&] {
        screen_ = &screen;
        cursor_visible_ = false;
        if (shown_.is_new(screen, false)) display_.show(screen, false);
    };
    // What is collected meanwhile stays queued for the next step: a break
    // (its request, or a Ctrl+C typed ahead, which breaks only when an entry
    // reads it) stops the check at once.
    const auto keep_going = [&] {
        collect_input();
        return !input_.holds_break();
    };
    return full_wave_rows_(dipole, check_row_budget_ms, begin, keep_going);
}

}  // namespace dipcalc
