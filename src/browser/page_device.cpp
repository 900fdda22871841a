#include "browser/page_device.h"

#include <algorithm>

#include "browser/page_bridge.h"
#include "terminal/keys/key_wait.h"

namespace dipcalc {

void PageDevice::take(const DecodedInput& item) {
    switch (item.kind) {
        case DecodedInput::Kind::key: {
            const KeyboardWatcher::Seen seen = watcher_.see(item.key);
            if (seen.request) requests_.push_back(*seen.request);
            if (seen.verdict == KeyboardWatcher::Verdict::pass_on) keys_.push_back(item.key);
            break;
        }
        case DecodedInput::Kind::unmappable_character:
            ++unmappable_;
            display_.beep();
            break;
        // xterm.js is asked nothing (its palette is the page's own); the decoder keeps the paste state.
        case DecodedInput::Kind::kitty_flags_reply:
        case DecodedInput::Kind::device_attributes_reply:
        case DecodedInput::Kind::palette_colour_reply:
        case DecodedInput::Kind::cube_background_reply:
        case DecodedInput::Kind::paste_begin:
        case DecodedInput::Kind::paste_end: break;
    }
}

bool PageDevice::pump(int timeout_ms) {
    int timeout = timeout_ms;
    if (const auto deadline = decoder_.deadline()) {
        const int until = static_cast<int>(std::max<long long>(0, *deadline - page::now_ms()));
        timeout = timeout < 0 ? until : std::min(timeout, until);
    }
    if (timeout != 0) page::wait_for_input(timeout);
    decoded_.clear();
    char buffer[256];
    const page::Input input = page::take_input(buffer, sizeof buffer);
    const long long now = page::now_ms();
    if (input.count > 0) decoder_.feed(std::string_view(buffer, input.count), now, decoded_);
    if (const auto deadline = decoder_.deadline()) {
        // A lone Esc at the end of its piece was the Esc key: no wait for more.
        if (input.piece_ended) decoder_.tick(std::max<long long>(now, *deadline), decoded_);
        else if (*deadline <= now) decoder_.tick(now, decoded_);
    }
    for (const DecodedInput& item : decoded_) take(item);
    return input.count > 0;
}

void PageDevice::collect_input() {
    // Bounded: a flood of input must not keep the program from its next step.
    for (int i = 0; i < 64 && pump(0); ++i) {
    }
}

void PageDevice::wait_for_input(const TextScreen& screen, bool cursor_visible) {
    display_.show(screen, cursor_visible);
    const std::size_t keys_before = keys_.size();
    const std::size_t requests_before = requests_.size();
    // A paste is handed over whole: at its end marker, or when the decoder
    // ends a paste whose marker never comes.
    for (;;) {
        const bool arrived = keys_.size() != keys_before || requests_.size() != requests_before;
        if (arrived && !decoder_.in_paste()) return;
        pump(-1);
    }
}

std::optional<Request> PageDevice::take_request() {
    if (requests_.empty()) return std::nullopt;
    const Request r = requests_.front();
    requests_.pop_front();
    return r;
}

std::optional<KeyEvent> PageDevice::take_key() {
    if (keys_.empty()) return std::nullopt;
    const KeyEvent k = keys_.front();
    keys_.pop_front();
    return k;
}

void PageDevice::discard_typed_ahead() {
    collect_input();  // keys still on their way count as typed ahead too
    keys_.clear();
}

void PageDevice::set_printer_echo(bool on) {
    if (on) printer_.start();
    else printer_.stop();
}

void PageDevice::wait_for_key_press() {
    wait_for_any_key(keys_, requests_, unmappable_, [this] { pump(-1); });
}

}  // namespace dipcalc
