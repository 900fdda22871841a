#include "terminal/host_device.h"

namespace dipcalc {

namespace {

// Enough to take a paste of a few kilobytes at one step boundary.
constexpr int collect_bound = 64;

}  // namespace

void HostDevice::collect_input() {
    for (int i = 0; i < collect_bound && pump(0); ++i) {
    }
    check_printer();
}

void HostDevice::wait_for_input(const TextScreen& screen, bool cursor_visible) {
    screen_ = &screen;
    cursor_visible_ = cursor_visible;
    // Only new input ends the wait: keys queued before do not, but those read
    // while the screen waited for room to be shown do.
    const std::uint64_t mark = input_.arrivals();
    if (shown_.is_new(screen, cursor_visible)) display_.show(screen, cursor_visible);
    while (!input_.arrived_since(mark)) {
        if (input_ended_) {
            input_.press(KeyEvent::end_of_input());
            return;
        }
        pump(-1);
    }
}

KeyboardInput::KeyWaitEnd HostDevice::wait_for_key_press() {
    if (redirected_ != nullptr) return KeyboardInput::KeyWaitEnd::key_press;
    return input_.wait_for_key_press([this] { pump(-1); });
}

void HostDevice::set_printer_echo(bool on) {
    const bool ok = on ? printer_.start() : printer_.stop();
    if (!ok) raise_error(ErrorNumber::device_fault, site());
}

void HostDevice::beep() {
    if (redirected_ == nullptr || redirected_->first_beep_of_line()) display_.beep();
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
