#include "terminal/piped_device.h"

#include "terminal/os/system_calls.h"

namespace dipcalc {

void PipedDevice::read_byte() {
    char byte = 0;
    const IoResult r = read_some(sys_, input_fd_, &byte, 1);
    if (r.status == IoStatus::end_of_file) {
        at_end_ = true;
        return;
    }
    if (r.status == IoStatus::failed) raise_error(ErrorNumber::device_io_error, site());
    const bool lf_of_crlf = after_cr_ && byte == '\n';
    after_cr_ = byte == '\r';
    if (lf_of_crlf) return;
    keys_.push_back(KeyEvent::of_byte(byte == '\n' ? 13 : static_cast<std::uint8_t>(byte)));
}

void PipedDevice::wait_for_input(const TextScreen& screen, bool cursor_visible) {
    remember(screen, cursor_visible);
    display_.show(screen, cursor_visible);
    // Only new input ends the wait: keys queued before do not.
    const std::size_t keys_before = keys_.size();
    const std::size_t requests_before = requests_.size();
    while (keys_.size() == keys_before && requests_.size() == requests_before) {
        if (at_end_) {
            keys_.push_back(KeyEvent::end_of_input());
            return;
        }
        const Readiness seen = wait_for_input_or_signal(sys_, input_fd_, signals_.fd(), -1);
        if (seen.failed) raise_error(ErrorNumber::device_io_error, site());
        if (seen.signal) take_signals();
        if (seen.input_closed) raise_error(ErrorNumber::device_io_error, site());
        // A pipe whose writer is gone still holds its last bytes: read on to the end.
        if (seen.input) read_byte();
    }
}

}  // namespace dipcalc
