/*
 * Changes the console's modes, code page and title, and keeps for each change a closure that
 * reverses it. These closures form a stack: running them from the back returns the console through
 * the same states it came by. find() has to run first, because the other methods decide by what it
 * recorded and restore those values. A failed attempt at VT unwinds only its own part of the
 * stack, while the ending unwinds all of it under the mutex.
 */
#include "windows/console_session.h"

namespace dipcalc {

namespace {

constexpr DWORD line_input_modes = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                   ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;

}  // namespace

const FoundConsole& ConsoleSession::find() {
    found_.input_is_console = api_.get_mode(input_, found_.input_mode);
    found_.output_is_console = api_.get_mode(output_, found_.output_mode);
    found_.input_code_page = api_.input_code_page();
    found_.output_code_page = api_.output_code_page();
    if (found_.output_is_console) {
        if (!api_.get_cursor(output_, found_.cursor)) found_.cursor = CONSOLE_CURSOR_INFO{25, TRUE};
        CONSOLE_SCREEN_BUFFER_INFO info{};
        found_.attributes = api_.get_buffer_info(output_, info) ? info.wAttributes : WORD{7};
    }
    return found_;
}

bool ConsoleSession::take_keys() {
    if (!found_.input_is_console) return true;
    const DWORD mode = (found_.input_mode & ~line_input_modes) | ENABLE_WINDOW_INPUT;
    if (!api_.set_mode(input_, mode)) return false;
    step([this] { api_.set_mode(input_, found_.input_mode); });
    return true;
}

bool ConsoleSession::switch_to_vt() {
    // Without the console's own CR at a line feed, and with the wrap held at
    // the last column, VT output behaves as on a terminal.
    const DWORD vt = found_.output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    // A console may refuse the newline flag yet accept VT, so the mode is tried again without it.
    if (!api_.set_mode(output_, vt | DISABLE_NEWLINE_AUTO_RETURN) && !api_.set_mode(output_, vt)) return false;
    step([this] { api_.set_mode(output_, found_.output_mode); });
    if (found_.output_code_page != CP_UTF8) {
        // A failure here leaves the output mode's step on the stack; choose_drawing undoes it.
        if (!api_.set_output_code_page(CP_UTF8)) return false;
        step([this] { api_.set_output_code_page(found_.output_code_page); });
    }
    return true;
}

// Writes a four-byte colour reset and compares cursor positions: a console that interprets it
// leaves the cursor in place, one that prints it as text moves it. A failed query or write counts
// as not interpreted.
bool ConsoleSession::vt_is_interpreted() {
    constexpr char probe[] = "\x1b[0m";
    CONSOLE_SCREEN_BUFFER_INFO before{};
    CONSOLE_SCREEN_BUFFER_INFO after{};
    DWORD written = 0;
    if (!api_.get_buffer_info(output_, before)) return false;
    if (!api_.write_file(output_, probe, sizeof probe - 1, written) || !api_.get_buffer_info(output_, after)) return false;
    const bool moved = after.dwCursorPosition.X != before.dwCursorPosition.X ||
                       after.dwCursorPosition.Y != before.dwCursorPosition.Y;
    if (moved) api_.set_cursor_position(output_, before.dwCursorPosition);
    return !moved;
}

ConsoleSession::Drawing ConsoleSession::choose_drawing() {
    if (!found_.output_is_console) return Drawing::vt;
    // The cursor's shape and the colours as found, whichever way it draws.
    step([this] {
        api_.set_cursor(output_, found_.cursor);
        api_.set_text_attribute(output_, found_.attributes);
    });
    // Taken after the cursor and colour step, which both ways of drawing need. If two steps exist
    // here and switch_to_vt adds two more, undo_since(2) removes just those.
    const std::size_t before_vt = undo_.size();
    if (switch_to_vt() && vt_is_interpreted()) {
        // What drawing changes, given back first, while VT is still on.
        step([this] {
            DWORD written = 0;
            api_.write_file(output_, drawing_given_back, sizeof drawing_given_back - 1, written);
        });
        return Drawing::vt;
    }
    undo_since(before_vt);
    return Drawing::cells;
}

void ConsoleSession::name_window(const std::wstring& title) {
    // A scripted run (neither stream the console) leaves the title alone, as
    // does a console that will not tell its title.
    if (!found_.output_is_console && !found_.input_is_console) return;
    std::wstring found_title;
    if (!api_.get_title(found_title) || !api_.set_title(title)) return;
    // The title is captured by value, as the local is gone when the step runs.
    step([this, found_title] { api_.set_title(found_title); });
}

void ConsoleSession::undo_since(std::size_t steps) noexcept {
    while (undo_.size() > steps) {
        // Taken off the stack before it runs, so no step runs twice and a second restore finds
        // nothing to do.
        const auto undo = std::move(undo_.back());
        undo_.pop_back();
        undo();
    }
}

void ConsoleSession::restore() noexcept {
    const std::lock_guard<std::mutex> lock(restoring_);
    undo_all();
}

void ConsoleSession::restore_in_emergency() noexcept {
    if (!restoring_.try_lock()) return;
    undo_all();
    restoring_.unlock();
}

}  // namespace dipcalc
