// The part of a console device that is the same in every host: it holds the
// keyboard input the host's device hands its keys to, answers the program's
// queue calls (requests, keys, the pause mode, the typed-ahead discard of
// the endings) from it, and rings the bell of the display the screen goes to.
#pragma once

#include <optional>

#include "console/console_device.h"
#include "terminal/ending.h"
#include "terminal/keys/keyboard_input.h"
#include "terminal/output/display.h"

namespace dipcalc {

class KeyboardDevice : public ConsoleDevice, public EndingDevice {
public:
    explicit KeyboardDevice(Display& display) : display_(display) {}

    std::optional<Request> take_request() override { return input_.take_request(); }
    const KeyEvent* peek_key() override { return input_.peek_key(); }
    std::optional<KeyEvent> take_key() override { return input_.take_key(); }
    void set_pause_mode(bool on) override { input_.set_pause_mode(on); }
    void leave_pause() override { input_.set_pause_mode(false); }
    // The keys typed ahead, and those on their way, are dropped (the endings).
    void discard_typed_ahead() override {
        collect_input();  // keys still on their way count as typed ahead too
        input_.discard_typed_ahead();
    }
    void beep() override { display_.beep(); }

protected:
    Display& display_;
    // While keys are read inside a write to the display (a wait for room),
    // the bell stays silent: it would write in the middle of that write.
    bool bell_held_ = false;
    // Its bell is the display's own, whatever a device makes of beep().
    KeyboardInput input_{[this] {
        if (!bell_held_) display_.beep();
    }};
};

}  // namespace dipcalc
