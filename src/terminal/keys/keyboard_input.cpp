/*
 * Holds two queues, requests and keys, filled by what the host reads and emptied by the program. A
 * key goes through press to the watcher and, if passed on, to queue, which sends it to the paste
 * buffer while a paste is open. arrivals_ counts what was queued, so a wait can tell that
 * something came.
 */
#include "terminal/keys/keyboard_input.h"

#include <algorithm>

#include "console/editor_keys.h"
#include "console/line_editor.h"

namespace dipcalc {

void KeyboardInput::press(const KeyEvent& key) {
    const KeyboardWatcher::Seen seen = watcher_.see(key);
    if (seen.request) request(*seen.request);
    if (seen.verdict == KeyboardWatcher::Verdict::pass_on) queue(key);
}

void KeyboardInput::request(Request r) {
    if (requests_.size() >= pending_requests_capacity) return;
    requests_.push_back(r);
    ++arrivals_;
}

void KeyboardInput::character_without_glyph() {
    ++without_glyph_;
    beep_();
}

void KeyboardInput::queue(const KeyEvent& key) {
    if (pasting_) return gather_pasted(key);
    if (keys_.size() < typed_ahead_capacity) {
        keys_.push_back(key);
        ++arrivals_;
        dropping_keys_ = false;
        return;
    }
    // dropping_keys_ stays set until a key fits again, so a key held down at a full queue beeps
    // once.
    if (!dropping_keys_) beep_();
    dropping_keys_ = true;
}

void KeyboardInput::begin_paste() {
    pasting_ = true;
    paste_refused_ = false;
    paste_.clear();
    paste_line_ = 0;
}

void KeyboardInput::gather_pasted(const KeyEvent& key) {
    if (paste_refused_) return;
    const bool line_end = key_edit(key).action == EditAction::finish;
    paste_line_ = line_end ? 0 : paste_line_ + bytes_added_at_end(key, paste_line_);
    // This key still needs a place, hence >=: with 4000 keys waiting, 96 pasted ones are gathered
    // and the 97th has the whole paste refused.
    if (paste_line_ > LineEditor::max_length || keys_.size() + paste_.size() >= typed_ahead_capacity)
        return refuse_paste();
    paste_.push_back(key);
}

void KeyboardInput::refuse_paste() {
    paste_.clear();
    paste_refused_ = true;
    beep_();
}

void KeyboardInput::end_paste() {
    if (!pasting_) return;
    // A refused paste has left paste_ empty, so it adds neither keys nor arrivals.
    arrivals_ += paste_.size();
    keys_.insert(keys_.end(), paste_.begin(), paste_.end());
    paste_.clear();
    pasting_ = false;
}

std::optional<Request> KeyboardInput::take_request() {
    if (requests_.empty()) return std::nullopt;
    const Request r = requests_.front();
    requests_.pop_front();
    return r;
}

bool KeyboardInput::holds_request(Request r) const {
    return std::find(requests_.begin(), requests_.end(), r) != requests_.end();
}

bool KeyboardInput::holds_break() const {
    return holds_request(Request::break_key) || std::any_of(keys_.begin(), keys_.end(), [](const KeyEvent& key) {
               return key_edit(key).action == EditAction::break_key;
           });
}

std::optional<KeyEvent> KeyboardInput::take_key() {
    if (keys_.empty()) return std::nullopt;
    const KeyEvent k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyboardInput::discard_typed_ahead() {
    keys_.clear();
    paste_.clear();
    // The paste stays open, so its remaining keys reach gather_pasted and are dropped there
    // instead of being queued as typing.
    if (pasting_) paste_refused_ = true;
}

std::optional<KeyboardInput::KeyWaitEnd> KeyboardInput::key_wait_end(int without_glyph_before) const {
    if (!keys_.empty()) return KeyWaitEnd::key_press;
    if (holds_request(Request::break_key)) return KeyWaitEnd::break_request;
    if (without_glyph_ != without_glyph_before) return KeyWaitEnd::character_without_glyph;
    return std::nullopt;
}

KeyboardInput::KeyWaitEnd KeyboardInput::wait_for_key_press(const std::function<void()>& read_more) {
    keys_.clear();
    requests_.clear();
    // Such a character leaves nothing in the queues, so only a changed count can show it.
    const int without_glyph_before = without_glyph_;
    std::optional<KeyWaitEnd> end;
    while (!(end = key_wait_end(without_glyph_before))) {
        // key_wait_end has just looked for a break among these, so none is lost.
        requests_.clear();  // a pause or an echo toggle does not end the wait
        read_more();
    }
    keys_.clear();
    requests_.clear();
    return *end;
}

}  // namespace dipcalc
