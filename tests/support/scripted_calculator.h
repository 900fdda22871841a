// A console for calculator tests: the real TextScreen, a scripted device
// that keeps a picture of the screen each time an entry waits for keys, and
// can ask for a break when a chosen step is about to run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/endings.h"
#include "support/scripted_device.h"

namespace dipcalc::testing {

class RecordingDevice : public ScriptedDevice {
public:
    // The screen as it was each time the program waited for keys.
    std::vector<TextScreen> waits_seen;
    // When set, a break is requested at the first poll that finds the console
    // at this step.
    std::optional<ErrorSite> break_at;
    const Console* console = nullptr;

    void collect_input() override {
        if (break_at && console && console->step_site == *break_at) {
            queue_request(Request::break_key);
            break_at.reset();
        }
    }
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override {
        waits_seen.push_back(screen);
        ScriptedDevice::wait_for_input(screen, cursor_visible);
    }
};

struct ScriptedCalculator {
    TextScreen screen;
    RecordingDevice device;
    ErrorSite step_site;
    Console console{screen, device, step_site};

    ScriptedCalculator() { device.console = &console; }

    // Each line is typed as one batch of keys, followed by Enter.
    ScriptedCalculator& enter(std::initializer_list<std::string_view> lines) {
        for (std::string_view line : lines) device.type(std::string(line) + "\r");
        return *this;
    }
};

}  // namespace dipcalc::testing
