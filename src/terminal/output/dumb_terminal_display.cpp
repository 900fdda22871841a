#include "terminal/output/dumb_terminal_display.h"

#include <algorithm>

#include "console/text_screen.h"

namespace dipcalc {

// Only an entry waits with the cursor shown: the echo is brought to its
// line then, so keys typed ahead together are echoed together.
void DumbTerminalDisplay::show(const TextScreen&, bool cursor_visible) {
    if (cursor_visible && editing_ && !entry_open_) {
        entry_open_ = true;
        echo_.begin(entry_start_column_);
        writer_.write_held_blanks();  // the prompt's "? " ends in one
    }
    if (entry_open_) echo_.show(entry_line_, out_.write_buffer());
    out_.flush();
}

void DumbTerminalDisplay::on_entry_edited(const EntryLine& line) {
    editing_ = true;
    entry_start_column_ = line.start_column;
    entry_line_.assign(line.bytes);
}

// The accepted line is what the echo shows once it is brought to it; a line
// never echoed (the program ended before the entry waited) is written as the
// transcript writes it.
void DumbTerminalDisplay::on_entry_accepted(const EntryLine& line) {
    editing_ = false;
    if (!entry_open_) {
        writer_.on_entry_accepted(line);
        return;
    }
    entry_open_ = false;
    echo_.show(line.bytes, out_.write_buffer());
    row_already_ended_ = echo_.row_ended();
}

void DumbTerminalDisplay::on_char(std::uint8_t ch) {
    row_already_ended_ = false;
    writer_.on_char(ch);
}

void DumbTerminalDisplay::on_line_end() {
    if (row_already_ended_) {
        row_already_ended_ = false;
        return;
    }
    writer_.on_line_end();
}

void DumbTerminalDisplay::on_clear() {
    row_already_ended_ = false;
    writer_.on_clear();
}

void DumbTerminalDisplay::write_plain(std::string_view text) {
    row_already_ended_ = false;
    writer_.write_plain(text);
    out_.flush();
}

void DumbTerminalDisplay::beep() {
    out_.append("\a");
    out_.flush();
}

void DumbTerminalDisplay::finish() {
    writer_.finish();
    out_.flush();
}

namespace {

constexpr int columns = TextScreen::columns;
constexpr const char* row_end = "\r\n";  // raw mode: no output processing adds the CR

std::size_t common_prefix(std::string_view a, std::string_view b) {
    const auto first_difference = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
    return static_cast<std::size_t>(first_difference - a.begin());
}

}  // namespace

void EntryEcho::begin(int start_column) {
    start_column_ = start_column;
    shown_.clear();
    after_wrap_ = false;
}

std::size_t EntryEcho::row_of(std::size_t index) const {
    return (static_cast<std::size_t>(start_column_ - 1) + index) / columns;
}

int EntryEcho::column_of(std::size_t index) const {
    return static_cast<int>((static_cast<std::size_t>(start_column_ - 1) + index) % columns) + 1;
}

bool EntryEcho::wraps_before(std::size_t index) const {
    const std::size_t linear = static_cast<std::size_t>(start_column_ - 1) + index;
    return linear > 0 && linear % columns == 0;
}

// The cursor stands right after the last byte shown, on its row.
bool EntryEcho::can_back_up_to(std::size_t index) const {
    const std::size_t last = shown_.size() - 1;
    return !after_wrap_ && row_of(index) == row_of(last) && column_of(last) < columns;
}

// A fresh row, set in to the start column; at column 81 the first byte's own
// wrap makes the row.
void EntryEcho::start_again(std::string& out) {
    if (start_column_ <= columns) {
        out += row_end;
        out.append(static_cast<std::size_t>(start_column_ - 1), ' ');
    }
    after_wrap_ = false;
}

void EntryEcho::write_from(std::string_view line, std::size_t index, std::string& out) {
    for (std::size_t i = index; i < line.size(); ++i) {
        if (wraps_before(i) && !(i == index && after_wrap_)) out += row_end;
        glyphs_.append(out, static_cast<std::uint8_t>(line[i]));
    }
    if (line.size() > index) after_wrap_ = false;
}

void EntryEcho::show(std::string_view line, std::string& out) {
    std::size_t same = common_prefix(shown_, line);
    std::size_t left_over = 0;  // bytes shown beyond the new line's end, all on the cursor's row
    if (same < shown_.size()) {
        if (can_back_up_to(same)) {
            out.append(shown_.size() - same, '\b');
            after_wrap_ = wraps_before(same);
            if (line.size() < shown_.size()) left_over = shown_.size() - line.size();
        } else {
            start_again(out);
            same = 0;
        }
    }
    write_from(line, same, out);
    out.append(left_over, ' ');
    out.append(left_over, '\b');
    shown_.assign(line);
}

}  // namespace dipcalc
