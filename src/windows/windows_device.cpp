#include "windows/windows_device.h"

namespace dipcalc {

void WindowsDevice::set_printer_echo(bool on) {
    const bool ok = on ? printer_.start() : printer_.stop();
    if (!ok) raise_error(ErrorNumber::device_fault, step_site_);
}

void WindowsDevice::check_printer() {
    if (ending_) return;
    if (const auto failure = printer_.failure()) {
        printer_.stop_quietly();
        raise_error(*failure, step_site_);
    }
}

void WindowsDevice::take_control_events() {
    const ControlEvents::Taken taken = control_.take();
    for (int i = 0; i < taken.breaks; ++i) {
        if (presses_.event(api_.now_ms())) keys_.press(KeyEvent::of_key(NamedKey::break_key, mod_ctrl));
    }
    if (taken.interrupts > 0) keys_.request(Request::break_key);
}

void WindowsDevice::redraw() {
    if (ending_) return;
    display_.refresh_size();
    if (screen_) display_.show(*screen_, cursor_visible_);
}

}  // namespace dipcalc
