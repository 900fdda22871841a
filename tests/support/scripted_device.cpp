/*
 * Plays a script of key batches to a program under test. Each wait moves one batch from script_ to
 * queue_, from which peek_key and take_key serve it; requests travel through a queue of their own.
 */
#include "support/scripted_device.h"

namespace dipcalc::testing {

ScriptedDevice& ScriptedDevice::type(std::string_view bytes) {
    std::vector<KeyEvent> keys;
    // The cast keeps bytes from 0x80 up positive where char is signed.
    for (char c : bytes) keys.push_back(KeyEvent::of_byte(static_cast<std::uint8_t>(c)));
    script_.push_back(std::move(keys));
    return *this;
}

ScriptedDevice& ScriptedDevice::press(KeyEvent key) {
    script_.push_back({key});
    return *this;
}

ScriptedDevice& ScriptedDevice::batch(std::vector<KeyEvent> keys) {
    script_.push_back(std::move(keys));
    return *this;
}

void ScriptedDevice::wait_for_input(const TextScreen& screen, bool cursor_visible) {
    // Recorded before any key is delivered, so the wait that meets the end of the script counts
    // too.
    ++waits;
    last_cursor_visible = cursor_visible;
    cursor_at_wait.push_back({screen.cursor_row(), screen.cursor_column()});
    if (script_.empty()) {
        // Every further wait queues another end of input, so a program that waits again still gets
        // a key.
        queue_.push_back(KeyEvent::end_of_input());
        return;
    }
    for (const auto& k : script_.front()) queue_.push_back(k);
    script_.pop_front();
}

std::optional<Request> ScriptedDevice::take_request() {
    if (requests_.empty()) return std::nullopt;
    Request r = requests_.front();
    requests_.pop_front();
    return r;
}

const KeyEvent* ScriptedDevice::peek_key() {
    // The pointer refers into queue_ and is good only until that key is taken.
    return queue_.empty() ? nullptr : &queue_.front();
}

std::optional<KeyEvent> ScriptedDevice::take_key() {
    if (queue_.empty()) return std::nullopt;
    KeyEvent k = queue_.front();
    queue_.pop_front();
    return k;
}

std::string row_text(const TextScreen& screen, int row) {
    std::string s;
    for (int c = 1; c <= TextScreen::columns; ++c) s += static_cast<char>(screen.cell(row, c).ch);
    return s;
}

std::string row_trimmed(const TextScreen& screen, int row) {
    std::string s = row_text(screen, row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace dipcalc::testing
