// The console the calculator works on: the text screen, the device behind it
// and the keyboard states that live for the whole run.
#pragma once

#include "console/console_device.h"
#include "console/endings.h"
#include "console/text_screen.h"

namespace dipcalc {

class Console {
public:
    Console(TextScreen& screen, ConsoleDevice& device, ErrorSite& step_site)
        : screen(screen), device(device), step_site(step_site) {}
    TextScreen& screen;
    ConsoleDevice& device;

    bool printer_echo = false;

    // The call site of the step being run: a service that fails inside it
    // (an entry at the end of redirected input, a menu answer out of range,
    // a device that cannot be read or written) reports this location. Set by
    // the step runner before every step; the devices read the same one.
    ErrorSite& step_site;
};

// Before every step: takes the keyboard watcher's requests, stands still
// while paused, and ends the program with "*Break*" when a break came.
void break_poll(Console& console);

}  // namespace dipcalc
