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
    explicit RedirectedDevice(const WindowsDeviceParts& parts) : WindowsDevice(parts), input_bytes_(parts.api, parts.input) {}

    void collect_input() override {
        take_control_events();
        check_printer();
    }
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override;
    bool groups_typed_ahead() const override { return false; }
    void set_pause_mode(bool) override {}
    // Only the console has keys to press.
    KeyboardInput::KeyWaitEnd wait_for_key_press() override { return KeyboardInput::KeyWaitEnd::key_press; }
    void give_back_unread_input() override { input_bytes_.give_back_unread(); }
    // Bytes come one at a time, so a line far too long is refused byte by
    // byte: the beeps of one line are one.
    void beep() override {
        if (input_bytes_.lines().first_beep_of_line()) display_.beep();
    }

private:
    RedirectedInput input_bytes_;
    std::deque<KeyEvent> read_;
    bool at_end_ = false;
};

}  // namespace dipcalc
