// The console device when standard input is the console: its key events
// become keys (windows/key_records) that go into the keyboard input, its
// window-size events redraw the screen, and a wait blocks on the console's
// input and the control events together. Keys typed while others wait form
// one group for the line editor; a paste reaches a console program as typed
// keys.
#pragma once

#include <vector>

#include "windows/key_records.h"
#include "windows/windows_device.h"

namespace dipcalc {

class ConsoleKeysDevice final : public WindowsDevice {
public:
    explicit ConsoleKeysDevice(const WindowsDeviceParts& parts) : WindowsDevice(parts) {}

protected:
    // The child, the console's input and the control events: keys typed
    // while nec2c runs join the typed-ahead queue.
    DWORD wait_beside_child(HANDLE process, DWORD timeout_ms) override;

private:
    // Waits at most timeout_ms (-1: until something comes) for the
    // console's input or a control event, and takes what came. True when
    // records were read.
    bool pump(int timeout_ms) override;
    void take(const INPUT_RECORD& record, bool& resized);
    [[noreturn]] void console_gone();

    KeyRecords records_;
    std::vector<DecodedInput> decoded_;
};

}  // namespace dipcalc
