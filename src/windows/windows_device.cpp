#include "windows/windows_device.h"

#include "windows/console_output.h"

namespace dipcalc {

void WindowsDevice::take_control_events() {
    const ControlEvents::Taken taken = control_.take();
    for (int i = 0; i < taken.breaks; ++i) {
        if (presses_.event(api_.now_ms())) input_.press(KeyEvent::of_key(NamedKey::break_key, mod_ctrl));
    }
    if (taken.interrupts > 0) input_.request(Request::break_key);
    if (taken.closed) end_by_signal(hang_up_signal);
}

}  // namespace dipcalc
