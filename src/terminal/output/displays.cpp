#include "terminal/output/displays.h"

#include <utility>

namespace dipcalc {

TerminalDisplay::TerminalDisplay(OutputChannel& out, DrawingStyle style)
    : out_(out), renderer_(std::move(style), query_size()) {}

TerminalSize TerminalDisplay::query_size() {
    // A terminal that does not know its size: assume the common default,
    // which never draws below its last row.
    return out_.terminal_size().value_or(TerminalSize{24, 80});
}

void TerminalDisplay::show(const TextScreen& screen, bool cursor_visible) {
    renderer_.frame(screen, cursor_visible, out_.write_buffer());
    out_.flush();
}

void TerminalDisplay::refresh_size() {
    renderer_.resize(query_size());
}

void TerminalDisplay::begin_plain(const TextScreen& screen) {
    renderer_.frame(screen, false, out_.write_buffer());
    renderer_.park(screen, out_.write_buffer());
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
