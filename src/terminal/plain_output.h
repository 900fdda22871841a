// The endings' plain console output: the run-time error report, "*Break*"
// and the key wait. Written at the console's cursor, not through the text
// screen, with CR LF as the line end.
#pragma once

#include "console/endings.h"
#include "terminal/display.h"

namespace dipcalc {

class DeviceBase;
class SystemCalls;

// CR LF, the report line, CR LF.
void write_error_report(Display& display, ErrorNumber number, ErrorSite site);
// "*Break*" at the cursor, with no line end before it.
void write_break(Display& display);
// CR LF, "Hit any key to return to system", a brief pause, the keys typed
// ahead discarded, one key press waited for and not shown, CR LF.
void key_wait(Display& display, DeviceBase& device, SystemCalls& sys);

}  // namespace dipcalc
