// The POSIX devices' full-wave check row: nec2c run with at most 2 s for
// the whole check, the keyboard read every few milliseconds meanwhile.
#include <vector>

#include "posix/nec2c_engine.h"
#include "posix/signalled_device.h"
#include "terminal/full_wave_row.h"

namespace dipcalc {

namespace {

constexpr int check_row_budget_ms = 2000;

}  // namespace

std::optional<std::string> SignalledDevice::full_wave_check(const TextScreen& screen, const DesignedDipole& dipole) {
    if (!full_wave_check_) return std::nullopt;
    display_.show(screen, false);
    std::vector<Request> held;
    bool broken = false;
    Nec2cEngine engine(check_row_budget_ms, [&] {
        collect_input();
        while (const auto request = input_.take_request()) {
            held.push_back(*request);
            if (*request == Request::break_key) broken = true;
        }
        return !broken;
    });
    std::string row = full_wave_row(dipole, engine);
    for (const Request request : held) input_.request(request);
    return row;
}

}  // namespace dipcalc
