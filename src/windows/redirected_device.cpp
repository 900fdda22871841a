#include "windows/redirected_device.h"

namespace dipcalc {

void RedirectedDevice::wait_for_input(const TextScreen& screen, bool cursor_visible) {
    const auto control_came = [this] {
        const HANDLE wake = control_.wake();
        return wake != nullptr && api_.wait_any(&wake, 1, 0) == WAIT_OBJECT_0;
    };
    wait_for_redirected_key(screen, cursor_visible, at_end_, [&](std::uint64_t) {
        const RedirectedInput::Read r = input_bytes_.read_key(read_, control_came);
        if (r == RedirectedInput::Read::failed) raise_error(ErrorNumber::device_io_error, site());
        if (r == RedirectedInput::Read::end) at_end_ = true;
        for (const KeyEvent& key : read_) input_.press(key);
        read_.clear();
        take_control_events();
    });
}

}  // namespace dipcalc
