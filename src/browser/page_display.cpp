/*
 * Appends frames, plain text and mode switches to one pending string and hands it to the page at
 * once, so the bytes arrive in the order they were made.
 */
#include "browser/page_display.h"

#include "browser/page_bridge.h"

namespace dipcalc {

void PageDisplay::flush() {
    page::write(pending_);
    pending_.clear();
}

void PageDisplay::show(const TextScreen& screen, bool cursor_visible) {
    renderer_.frame(screen, cursor_visible, pending_);
    flush();
}

void PageDisplay::begin_plain(const TextScreen& screen) {
    // The frame and the parking go out in one write, ahead of any text that write_plain sends
    // later.
    renderer_.frame(screen, false, pending_);
    renderer_.park(screen, pending_);
    flush();
}

void PageDisplay::write_plain(std::string_view text) {
    pending_ += text;
    flush();
}

void PageDisplay::beep() { send("\a"); }

void PageDisplay::send(std::string_view bytes) {
    pending_ += bytes;
    flush();
}

}  // namespace dipcalc
