/*
 * Turns waits on the console into keyboard input, redraws and control events. Each wait lists its
 * handles in order of priority, and the records read pass through take, which feeds keys on at
 * once but only notes a size change. A wait or read that fails is treated in pump as a lost
 * console and ends the program.
 */
#include "windows/console_keys_device.h"

#include "windows/console_output.h"

namespace dipcalc {

void ConsoleKeysDevice::console_gone() { end_by_signal(hang_up_signal); }

void ConsoleKeysDevice::take(const INPUT_RECORD& record, bool& resized) {
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        resized = true;
        return;
    }
    if (record.EventType != KEY_EVENT) return;  // focus and menu events
    decoded_.clear();
    records_.translate(record.Event.KeyEvent, decoded_);
    for (const DecodedInput& item : decoded_) {
        if (item.kind == DecodedInput::Kind::unmappable_character) {
            input_.character_without_glyph();
        } else if (item.kind == DecodedInput::Kind::key) {
            // A break key is dropped unless fresh_break_key() accepts it; other keys pass without
            // that question.
            if (item.key.kind == KeyEvent::Kind::named && item.key.key == NamedKey::break_key && !fresh_break_key())
                continue;
            input_.press(item.key);
        }
    }
}

bool ConsoleKeysDevice::pump(int timeout_ms) {
    const HANDLE handles[2] = {input_handle_, control_.wake()};
    const DWORD timeout = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    // The wake handle is counted only when it exists, since a null handle would make the whole
    // wait fail.
    const DWORD seen = api_.wait_any(handles, control_.wake() ? 2 : 1, timeout);
    if (seen == WAIT_FAILED) console_gone();
    bool read = false;
    bool resized = false;
    DWORD pending = 0;
    // Reading blocks while the queue is empty, so the count is checked first. At most 64 records
    // are taken per call: of 100 waiting, 36 stay for the next.
    if (seen == WAIT_OBJECT_0 && api_.pending_input(input_handle_, pending) && pending > 0) {
        INPUT_RECORD records[64];
        DWORD count = 0;
        if (!api_.read_input(input_handle_, records, 64, count)) console_gone();
        for (DWORD i = 0; i < count; ++i) take(records[i], resized);
        read = count > 0;
    }
    take_control_events();
    // Once per batch, however many size events it held.
    if (resized) redraw();
    return read;
}

DWORD ConsoleKeysDevice::wait_beside_child(HANDLE process, DWORD timeout_ms) {
    const HANDLE handles[3] = {process, input_handle_, control_.wake()};
    const DWORD seen = api_.wait_any(handles, control_.wake() ? 3 : 2, timeout_ms);
    if (seen != WAIT_OBJECT_0 && seen != WAIT_FAILED) collect_input();
    return seen;
}

}  // namespace dipcalc
