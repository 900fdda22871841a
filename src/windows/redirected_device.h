// The console device when standard input is a file or a pipe: its bytes are
// the keys (windows/redirected_input), handed over one at a time when the
// program waits for one; the end of the input after the last line is
// KeyEvent::end_of_input. Ctrl+Break and an outside Ctrl+C still break.
#pragma once

#include "windows/redirected_input.h"
#include "windows/windows_device.h"

namespace dipcalc {

class RedirectedDevice final : public WindowsDevice {
public:
    explicit RedirectedDevice(const WindowsDeviceParts& parts)
        : WindowsDevice(parts), input_bytes_(parts.api, parts.input) {
        read_redirected(input_bytes_.lines());
    }

    void give_back_unread_input() override { input_bytes_.give_back_unread(); }

private:
    // Takes the control events; then, waiting (-1), reads one key.
    bool pump(int timeout_ms) override;

    RedirectedInput input_bytes_;
    std::deque<KeyEvent> read_;
};

}  // namespace dipcalc
