// Carrying out an ending on the console: the last screen drawn, then the
// plain output of the ending kind (the report or "*Break*"), then, for those
// two kinds and only when standard input and output are both terminals, the
// key wait. A signal or a lost terminal during this replaces the ending.
#pragma once

#include "console/endings.h"

namespace dipcalc {

class DeviceBase;
class Display;
class SystemCalls;
class TextScreen;

struct EndingStage {
    const TextScreen& screen;
    Display& display;
    DeviceBase& device;
    SystemCalls& sys;
    bool key_wait_allowed;  // standard input and output are both terminals
};

// Returns the ending as it was finally carried out.
ProgramEnding carry_out_ending(const ProgramEnding& ending, const EndingStage& stage);

}  // namespace dipcalc
