// Carrying out an ending, the same in every host: the last screen drawn,
// then the plain output of the ending kind (the run-time error report or
// "*Break*") at the console's cursor with CR LF as the line end, then, for
// those two kinds and only where the host allows it, the key wait. A signal
// or a lost terminal during this replaces the ending.
#pragma once

#include "console/endings.h"
#include "terminal/keys/keyboard_input.h"
#include "terminal/output/display.h"
#include "terminal/pause.h"

namespace dipcalc {

class OutputChannel;
class TextScreen;

// What the ending asks of the host's device.
class EndingDevice {
public:
    // From here on the screen is not drawn again: the ending's plain output
    // stands after it, and a resize must not wipe it.
    virtual void begin_ending() = 0;
    // Out of the pause the ending may have come in (a printer that failed
    // while paused): a key ends the key wait, not the pause.
    virtual void leave_pause() = 0;
    // The keys typed ahead, and those on their way, are dropped.
    virtual void discard_typed_ahead() = 0;
    // Blocks until one key is pressed (a bare modifier does not count), and
    // says what ended the wait.
    virtual KeyboardInput::KeyWaitEnd wait_for_key_press() = 0;

protected:
    ~EndingDevice() = default;
};

struct EndingStage {
    const TextScreen& screen;
    Display& display;
    EndingDevice& device;
    Pause& pause;
    bool key_wait_allowed;                  // the keys and the screen are both the console's (or the page's)
    const OutputChannel* output = nullptr;  // broken: the key wait is left out
};

// Returns the ending as it was finally carried out.
ProgramEnding carry_out_ending(const ProgramEnding& ending, const EndingStage& stage);

// CR LF, the report line, CR LF.
void write_error_report(Display& display, ErrorNumber number, ErrorSite site);
// "*Break*" at the cursor, with no line end before it.
void write_break(Display& display);
// CR LF, "Hit any key to return to system", a brief pause, the keys typed
// ahead discarded, one key press waited for and not shown, CR LF.
void key_wait(Display& display, EndingDevice& device, Pause& pause);

}  // namespace dipcalc
