// The key wait of the endings ("Hit any key to return to system"), for every
// device that reads keys through the decoder and the keyboard watcher: what
// was typed before it does not count, nor do the bare modifiers and lock keys
// the watcher has taken; a key, a break request or a character without a
// glyph ends it. `pump` blocks until more input has been read.
#pragma once

#include <algorithm>
#include <deque>

#include "console/console_device.h"
#include "console/key_event.h"

namespace dipcalc {

template <class Pump>
void wait_for_any_key(std::deque<KeyEvent>& keys, std::deque<Request>& requests, const int& unmappable, Pump pump) {
    keys.clear();
    requests.clear();
    const int unmappable_before = unmappable;
    for (;;) {
        const bool broke = std::find(requests.begin(), requests.end(), Request::break_key) != requests.end();
        if (!keys.empty() || broke || unmappable != unmappable_before) break;
        requests.clear();
        pump();
    }
    keys.clear();
    requests.clear();
}

}  // namespace dipcalc
