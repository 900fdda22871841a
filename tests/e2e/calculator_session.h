// Driving the calculator on a terminal the way a user does: wait until it
// asks for the first entry, then type each entry once the one before has
// been answered.
#pragma once

#include <string>
#include <vector>

#include "pty_session.h"

namespace dipcalc::e2e {

using Keys = std::vector<std::string>;

inline const char* const first_prompt = "LENGTH IN FEET (LESS THAN 1/2 WAVE)";
inline const char* const size_notice = "at least 80x24";

// The four entries of the dipole screen's typical pass, up to the main menu.
inline const Keys typical_entries = {"50\r", "10\r", "0.0641\r", "7.15\r"};

Keys then(Keys first, const Keys& more);

// Waits for the first entry's prompt (or, in too small a window, the size
// notice): before it the program may still be asking the terminal what it
// can do.
bool wait_until_ready(PtySession& session);

// Types each key string, waiting after each until the program has answered
// it and is quiet again; a key it does not answer in time fails the test.
void type_keys(PtySession& session, const Keys& keys);

// Types a key that shows nothing (a mode key, a key the program ignores),
// then waits until the program is quiet.
void type_silent_key(PtySession& session, const std::string& key);

// Whether the screen shows the run-time error report of the message from the
// start of a row: "<message> in line No line number in module DIPCALC  at
// address XXXX:XXXX" in upper-case hex, wrapped onto the next row when long.
bool shows_report(const VtermScreen& screen, const std::string& message);

inline const char* const key_wait_text = "Hit any key to return to system";

// Presses the key, again and again while the program still runs (keys
// pressed during the brief pause before the key wait are discarded), and
// returns how the program ended.
ExitStatus press_until_end(PtySession& session, const std::string& key = "x");

}  // namespace dipcalc::e2e
