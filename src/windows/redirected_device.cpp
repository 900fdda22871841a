/*
 * Turns the bytes of a redirected standard input into the program's keys, at most one for each
 * pump that waits, with the control events taken before and after the read.
 */
#include "windows/redirected_device.h"

namespace dipcalc {

bool RedirectedDevice::pump(int timeout_ms) {
    const std::uint64_t before = input_.arrivals();
    take_control_events();
    // Input queued by a control event ends the pump before a byte is read, so that byte stays
    // where it is.
    if (timeout_ms == 0 || input_.arrived_since(before)) return false;
    const auto control_came = [this] {
        const HANDLE wake = control_.wake();
        return wake != nullptr && api_.wait_any(&wake, 1, 0) == WAIT_OBJECT_0;
    };
    const RedirectedInput::Read r = input_bytes_.read_key(read_, control_came);
    if (r == RedirectedInput::Read::failed) raise_error(ErrorNumber::device_io_error, site());
    if (r == RedirectedInput::Read::end) input_ended();
    for (const KeyEvent& key : read_) input_.press(key);
    read_.clear();
    take_control_events();
    return r == RedirectedInput::Read::key;
}

}  // namespace dipcalc
