// What a wait for input last showed. A device that hands its input over a
// byte at a time (a redirected standard input) waits once per byte: a byte
// that changed nothing (a long line refused a byte at a time) leaves
// nothing new to show.
#pragma once

#include <cstdint>

#include "console/text_screen.h"

namespace dipcalc {

class ShownScreen {
public:
    // True when the screen, or whether the cursor shows, differs from what
    // was shown last: it counts as shown from here on.
    bool is_new(const TextScreen& screen, bool cursor_visible) {
        const Shown now{&screen, screen.generation(), cursor_visible};
        const bool changed = now != shown_;
        shown_ = now;
        return changed;
    }

private:
    struct Shown {
        const TextScreen* screen = nullptr;
        std::uint64_t generation = 0;
        bool cursor_visible = false;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
};

}  // namespace dipcalc
