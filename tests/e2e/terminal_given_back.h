// Whether a program gave its terminal back as it found it: the same termios,
// the cursor shown, the pen reset, no mode left on, kitty flags popped.
#pragma once

#include <string>

#include "pty_session.h"

namespace dipcalc::e2e {

// Empty when everything is as it was; otherwise one line per thing left behind.
std::string terminal_left_behind(const PtySession& session);

}  // namespace dipcalc::e2e
