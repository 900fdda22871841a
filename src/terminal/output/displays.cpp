#include "terminal/output/displays.h"

#include <utility>

namespace dipcalc {

TerminalDisplay::TerminalDisplay(SystemCalls& sys, OutputChannel& out, DrawingStyle style)
    : sys_(sys), out_(out), renderer_(std::move(style), query_size()) {}

TerminalSize TerminalDisplay::query_size() {
    const std::optional<WindowSize> size = window_size_of(sys_, out_.fd());
    // A terminal that does not know its size: assume the common default,
    // which never draws below its last row.
    if (!size) return {24, 80};
    return {size->rows, size->columns};
}

void TerminalDisplay::show(const TextScreen& screen, bool cursor_visible) {
    renderer_.frame(screen, cursor_visible, out_.pending());
    out_.flush();
}

void TerminalDisplay::refresh_size() {
    renderer_.resize(query_size());
}

void TerminalDisplay::begin_plain(const TextScreen& screen) {
    renderer_.frame(screen, false, out_.pending());
    renderer_.park(screen, out_.pending());
    out_.flush();
}

void TerminalDisplay::write_plain(std::string_view text) {
    out_.append(text);
    out_.flush();
}

void TerminalDisplay::beep() {
    out_.append("\a");
    out_.flush();
}

void TerminalDisplay::finish() { out_.flush(); }

}  // namespace dipcalc
