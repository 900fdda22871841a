#include "browser/page_device.h"

#include "browser/page_bridge.h"

namespace dipcalc {

bool PageDevice::pump(int timeout_ms) {
    const int timeout = bytes_.wait_limit(timeout_ms, page::now_ms());
    if (timeout != 0) page::wait_for_input(timeout);
    char buffer[256];
    const page::Input input = page::take_input(buffer, sizeof buffer);
    // A lone Esc at the end of its piece was the Esc key: no wait for more.
    bytes_.feed(std::string_view(buffer, input.count), page::now_ms(), input.piece_ended);
    return input.count > 0;
}

void PageDevice::set_pause_mode(bool on) {
    KeyboardDevice::set_pause_mode(on);
    page::paused(on);
}

}  // namespace dipcalc
