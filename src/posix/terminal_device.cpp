#include "posix/terminal_device.h"

#include <algorithm>
#include <cerrno>

#include "console/line_editor.h"
#include "posix/signals.h"
#include "terminal/keys/key_wait.h"
#include "posix/system_calls.h"

namespace dipcalc {

namespace {

// A terminal that answers at all answers within a few milliseconds; one that
// answers nothing must not hold up the start for long.
constexpr int query_wait_ms = 200;
// A reply begun (or the flags reply come, so the attributes reply follows)
// is read to its end however slow the line, within this long of the query.
constexpr int reply_limit_ms = 1500;

// Keys typed ahead: ample for typing, and a fraction of the program's own size.
constexpr std::size_t typed_ahead_capacity = 4096;
// Requests the break poll has not taken yet: more of the same add nothing.
constexpr std::size_t pending_requests_capacity = 16;

}  // namespace

void TerminalDevice::terminal_gone() {
    end_by_signal(signal_number::hang_up);
}

void TerminalDevice::take(const DecodedInput& item) {
    switch (item.kind) {
        case DecodedInput::Kind::key: {
            const KeyboardWatcher::Seen seen = watcher_.see(item.key);
            if (seen.request && requests_.size() < pending_requests_capacity) requests_.push_back(*seen.request);
            if (seen.verdict == KeyboardWatcher::Verdict::pass_on) queue_key(item.key);
            break;
        }
        case DecodedInput::Kind::unmappable_character:
            ++unmappable_;
            display_.beep();
            break;
        case DecodedInput::Kind::kitty_flags_reply: flags_reply_ = true; break;
        case DecodedInput::Kind::device_attributes_reply: attributes_reply_ = true; break;
        case DecodedInput::Kind::palette_colour_reply:
        case DecodedInput::Kind::cube_background_reply: break;
        case DecodedInput::Kind::paste_begin:
            pasting_ = true;
            paste_refused_ = false;
            paste_line_ = 0;
            break;
        case DecodedInput::Kind::paste_end: end_paste(); break;
    }
}

void TerminalDevice::queue_key(const KeyEvent& key) {
    if (pasting_) return queue_pasted_key(key);
    if (keys_.size() < typed_ahead_capacity) {
        keys_.push_back(key);
        dropping_keys_ = false;
        return;
    }
    if (!dropping_keys_) display_.beep();
    dropping_keys_ = true;
}

void TerminalDevice::queue_pasted_key(const KeyEvent& key) {
    if (paste_refused_) return;
    paste_line_ = key == KeyEvent::of_byte(13) ? 0 : paste_line_ + 1;
    if (paste_line_ > LineEditor::max_length || keys_.size() + paste_.size() >= typed_ahead_capacity)
        return refuse_paste();
    paste_.push_back(key);
}

void TerminalDevice::refuse_paste() {
    paste_.clear();
    paste_refused_ = true;
    display_.beep();
}

void TerminalDevice::end_paste() {
    keys_.insert(keys_.end(), paste_.begin(), paste_.end());
    paste_.clear();
    pasting_ = false;
}

bool TerminalDevice::pump(int timeout_ms) {
    int timeout = timeout_ms;
    if (const auto deadline = decoder_.deadline()) {
        const int until = static_cast<int>(std::max<long long>(0, *deadline - sys_.now_ms()));
        timeout = timeout < 0 ? until : std::min(timeout, until);
    }
    const Readiness seen = wait_for_input_or_signal(sys_, input_fd_, signals_.fd(), timeout);
    if (seen.failed || seen.input_closed) terminal_gone();
    bool read_bytes = false;
    decoded_.clear();
    if (seen.input) {
        // Read even on POLLHUP: the answer, 0 or EIO, tells that the terminal is gone.
        char buffer[4096];
        // A wait inside the read (another reader took the bytes) ends for SIGTERM and SIGHUP too.
        const IoResult r = read_some(sys_, input_fd_, buffer, sizeof buffer, termination_watch(-1));
        if (r.status == IoStatus::failed && r.error == EINTR) throw_pending_termination();
        if (r.status != IoStatus::ok) terminal_gone();
        decoder_.feed(std::string_view(buffer, r.count), sys_.now_ms(), decoded_);
        read_bytes = true;
    }
    if (const auto deadline = decoder_.deadline(); deadline && *deadline <= sys_.now_ms())
        decoder_.tick(sys_.now_ms(), decoded_);
    for (const DecodedInput& item : decoded_) take(item);
    if (seen.signal) take_signals();
    return read_bytes;
}

void TerminalDevice::negotiate_keyboard(OutputChannel& out) {
    session_.switch_on(bracketed_paste_on, bracketed_paste_off);
    out.append(kitty_query);
    out.flush();
    const long long asked = sys_.now_ms();
    decoder_.await_reply_until(asked + reply_limit_ms);
    for (long long now = asked; !attributes_reply_; now = sys_.now_ms()) {
        const bool answering = flags_reply_ || decoder_.holds_incomplete_item();
        const long long give_up = asked + (answering ? reply_limit_ms : query_wait_ms);
        if (now >= give_up) break;
        pump(static_cast<int>(give_up - now));
    }
    if (flags_reply_) {
        session_.switch_on(kitty_push, kitty_pop);
        kitty_ = true;
    }
}

void TerminalDevice::collect_input() {
    // Bounded: a flood of input must not keep the program from its next step.
    for (int i = 0; i < 64 && pump(0); ++i) {
    }
    if (decoder_.deadline()) pump(0);
    check_printer();
    take_signals();
}

void TerminalDevice::wait_for_input(const TextScreen& screen, bool cursor_visible) {
    remember(screen, cursor_visible);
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

void TerminalDevice::wait_for_key_press() {
    wait_for_any_key(keys_, requests_, unmappable_, [this] { pump(-1); });
}

}  // namespace dipcalc
