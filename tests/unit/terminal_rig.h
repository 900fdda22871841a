// A terminal device built whole on the fake system calls, as the program
// builds it: the output channel, the terminal session writing through it,
// the printer echo and the site of the running step.
#pragma once

#include <vector>

#include "fake_system_calls.h"
#include "recording_display.h"
#include "posix/signals.h"
#include "posix/terminal_session.h"
#include "posix/descriptor_output.h"
#include "posix/lp_printer.h"
#include "posix/terminal_device.h"

namespace dipcalc::testing {

struct TerminalRig {
    FakeSystemCalls sys;
    RecordingDisplay display;
    SignalWatch signals;
    ErrorSite step_site;
    DescriptorOutput out{sys, FakeSystemCalls::output_fd, true, step_site};
    TerminalSession session{sys, FakeSystemCalls::input_fd, &out};
    LpPrinterEcho printer{sys};
    TerminalDevice device{{sys, display, signals, session, printer, step_site}, FakeSystemCalls::input_fd};
    TextScreen screen;

    // The keys queued so far, taken.
    std::vector<KeyEvent> queued() {
        std::vector<KeyEvent> keys;
        while (auto k = device.take_key()) keys.push_back(*k);
        return keys;
    }
};

}  // namespace dipcalc::testing
