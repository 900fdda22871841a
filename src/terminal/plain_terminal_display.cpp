#include "terminal/plain_terminal_display.h"

namespace dipcalc {

// Only an entry waits with the cursor shown.
void PlainTerminalDisplay::show(const TextScreen& screen, bool cursor_visible) {
    if (cursor_visible && !entry_open_) open_entry();
    if (entry_open_) {
        if (const auto line = entry_on_screen(screen, next_output_, true)) echo_.show(*line, out_.pending());
    }
    out_.flush();
}

void PlainTerminalDisplay::open_entry() {
    entry_open_ = true;
    shown_events_.clear();
    echo_.begin(next_output_.column);
    writer_.write_held_blanks();  // the prompt's "? " ends in one
}

// The first output after an entry (the finished line, the line end after it,
// or an ending) closes it: the echo is made to show the accepted line exactly.
void PlainTerminalDisplay::settle_entry() {
    if (!entry_open_) return;
    entry_open_ = false;
    if (const auto line = entry_on_screen(screen_, next_output_, false)) echo_.show(*line, out_.pending());
    const std::string_view shown = echo_.shown();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (echo_.wraps_before(i)) shown_events_.push_back(line_end);
        shown_events_.push_back(static_cast<std::uint8_t>(shown[i]));
    }
    if (echo_.row_ended()) shown_events_.push_back(line_end);
}

// The finished line arrives first after the entry; once an event differs
// from it, whatever comes is new output.
bool PlainTerminalDisplay::already_shown(int event) {
    if (!shown_events_.empty() && shown_events_.front() == event) {
        shown_events_.pop_front();
        return true;
    }
    shown_events_.clear();
    return false;
}

void PlainTerminalDisplay::on_char(std::uint8_t ch) {
    settle_entry();
    if (!already_shown(ch)) writer_.on_char(ch);
    next_output_ = ScreenPlace::of_cursor(screen_);
}

void PlainTerminalDisplay::on_line_end() {
    settle_entry();
    if (!already_shown(line_end)) writer_.on_line_end();
    next_output_ = ScreenPlace::of_cursor(screen_);
}

void PlainTerminalDisplay::on_clear() {
    settle_entry();
    shown_events_.clear();
    writer_.on_clear();
    next_output_ = ScreenPlace::of_cursor(screen_);
}

void PlainTerminalDisplay::write_plain(std::string_view text) {
    settle_entry();
    shown_events_.clear();
    writer_.write_plain(text);
    out_.flush();
}

void PlainTerminalDisplay::beep() {
    out_.append("\a");
    out_.flush();
}

void PlainTerminalDisplay::finish() {
    settle_entry();
    writer_.finish();
    out_.flush();
}

}  // namespace dipcalc
