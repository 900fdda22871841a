#include "windows/redirected_device.h"

namespace dipcalc {

void RedirectedDevice::wait_for_input(const TextScreen& screen, bool cursor_visible) {
    remember(screen, cursor_visible);
    if (shown_.is_new(screen, cursor_visible)) display_.show(screen, cursor_visible);
    const std::uint64_t mark = keys_.arrivals();
    while (!keys_.arrived_since(mark)) {
        if (at_end_) {
            keys_.press(KeyEvent::end_of_input());
            return;
        }
        const auto control_came = [this] {
            const HANDLE wake = control_.wake();
            return wake != nullptr && api_.wait_any(&wake, 1, 0) == WAIT_OBJECT_0;
        };
        const RedirectedInput::Read r = input_bytes_.read_key(read_, control_came);
        if (r == RedirectedInput::Read::failed) raise_error(ErrorNumber::device_io_error, step_site_);
        if (r == RedirectedInput::Read::end) at_end_ = true;
        for (const KeyEvent& key : read_) keys_.press(key);
        read_.clear();
        take_control_events();
    }
}

}  // namespace dipcalc
