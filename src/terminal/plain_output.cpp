#include "terminal/plain_output.h"

#include <string>

#include "terminal/device_base.h"
#include "terminal/system_calls.h"

namespace dipcalc {

void write_error_report(Display& display, ErrorNumber number, ErrorSite site) {
    display.write_plain("\r\n" + error_report_line(number, site) + "\r\n");
}

void write_break(Display& display) { display.write_plain("*Break*"); }

void key_wait(Display& display, DeviceBase& device, SystemCalls& sys) {
    // Long enough that a key pressed with the one that ended the program
    // does not also end the wait.
    constexpr int brief_pause_ms = 250;
    display.write_plain("\r\n");
    display.write_plain("Hit any key to return to system");
    sys.sleep_ms(brief_pause_ms);
    device.discard_typed_ahead();
    device.wait_for_key_press();
    display.write_plain("\r\n");
}

}  // namespace dipcalc
