// The console the calculator works on: the text screen, the device behind it
// and the keyboard states that live for the whole run.
#pragma once

#include "console/console_device.h"
#include "console/text_screen.h"

namespace dipcalc {

class Console {
public:
    Console(TextScreen& screen, ConsoleDevice& device) : screen(screen), device(device) {}
    TextScreen& screen;
    ConsoleDevice& device;

    bool break_pending = false;
    bool paused = false;
    bool printer_echo = false;
};

}  // namespace dipcalc
