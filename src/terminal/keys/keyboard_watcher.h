// Sees every key as it arrives, before it joins the typed-ahead queue, and
// turns the break, pause and printer-echo keys into requests for the break
// poll. Pure: pause mode is set from outside once the poll has taken a pause.
//
// Break is Ctrl+Break, Ctrl+Pause or Ctrl+Scroll Lock; Pause is the Pause key
// or Ctrl+Num Lock; both only with Alt not held. While paused, every key but
// Shift, Ctrl, Alt, Insert and the lock keys ends the pause and is consumed,
// Ctrl+Break included (it ends the pause; a second one breaks). Shift, Ctrl,
// Alt and the lock keys pressed alone, Print Screen without Ctrl, and the
// break and pause keys with Alt are never typed input.
#pragma once

#include <optional>

#include "console/console_device.h"
#include "console/key_event.h"

namespace dipcalc {

class KeyboardWatcher {
public:
    enum class Verdict : std::uint8_t { pass_on, consumed };
    struct Seen {
        Verdict verdict;
        std::optional<Request> request;
        bool operator==(const Seen&) const = default;
    };

    Seen see(const KeyEvent& key);
    void set_pause_mode(bool on) {
        pause_mode_ = on;
        pause_ending_ = false;
    }
    bool pause_mode() const { return pause_mode_; }

private:
    bool pause_mode_ = false;
    // The key that ends a pause has been seen: keys that arrive with it, before
    // the break poll takes the request, are typed input as on a PC keyboard,
    // where the program takes the request between two key presses.
    bool pause_ending_ = false;
};

}  // namespace dipcalc
