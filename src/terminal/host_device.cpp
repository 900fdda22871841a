#include "terminal/host_device.h"

namespace dipcalc {

void HostDevice::set_printer_echo(bool on) {
    const bool ok = on ? printer_.start() : printer_.stop();
    if (!ok) raise_error(ErrorNumber::device_fault, site());
}

void HostDevice::check_printer() {
    if (ending_) return;
    if (const auto failure = printer_.failure()) {
        printer_.stop_quietly();
        raise_error(*failure, site());
    }
}

void HostDevice::redraw() {
    if (ending_) return;
    display_.refresh_size();
    if (screen_) display_.show(*screen_, cursor_visible_);
}

}  // namespace dipcalc
