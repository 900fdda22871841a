// The keyboard input every host's device holds: each key press goes past the
// keyboard watcher (break, pause and printer-echo requests, taken by the
// break poll) into a bounded typed-ahead queue; a paste is gathered and
// handed over whole, or refused whole; and the key wait of the endings.
// Pure: a host hands it keys as it reads them (a terminal's bytes decoded
// first, a console's key records as they are) and asks it what is waiting.
//
// The queue has a bound, like a PC's keyboard buffer: a key that does not
// fit is dropped, with one beep for each run of dropped keys. A paste that
// does not fit, or with a line longer than an entry holds, measured in the
// bytes the line editor places (a Tab places up to 8 blanks), is refused
// with one beep as soon as it is, and the rest of it is dropped as it
// arrives, never held. The paste's state is kept here and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "console/console_device.h"
#include "console/key_event.h"
#include "terminal/keys/keyboard_watcher.h"

namespace dipcalc {

class KeyboardInput {
public:
    // Keys typed ahead: ample for typing, and a fraction of the program's own size.
    static constexpr std::size_t typed_ahead_capacity = 4096;
    // Requests the break poll has not taken yet: more of the same add nothing.
    static constexpr std::size_t pending_requests_capacity = 16;

    // `beep` sounds the bell of the host's display.
    explicit KeyboardInput(std::function<void()> beep) : beep_(std::move(beep)) {}

    // What the host reads, in the order it arrived.
    void press(const KeyEvent& key);
    // A request from outside the keyboard (the interrupt signal's break).
    void request(Request r);
    // A typed character that has no glyph: beeped at, a key press all the same.
    void character_without_glyph();
    void begin_paste();
    // Also where a paste whose end never comes is ended.
    void end_paste();

    // What the program takes (the ConsoleDevice calls of the same names).
    std::optional<Request> take_request();
    // Whether a request of this kind waits to be taken.
    bool holds_request(Request r) const;
    // Whether a break waits: its request, or a key typed ahead that the
    // line editor takes as one (Ctrl+C).
    bool holds_break() const;
    const KeyEvent* peek_key() const { return keys_.empty() ? nullptr : &keys_.front(); }
    std::optional<KeyEvent> take_key();
    // The keys typed ahead are dropped, and a paste being gathered with
    // them: the rest of it is dropped as it arrives.
    void discard_typed_ahead();
    void set_pause_mode(bool on) { watcher_.set_pause_mode(on); }

    // A wait for input ends once something arrived after `arrivals()` was
    // read, and no paste is half gathered.
    std::uint64_t arrivals() const { return arrivals_; }
    bool arrived_since(std::uint64_t mark) const { return arrivals_ != mark && !pasting_; }

    // The key wait of the endings: what was typed before it does not count,
    // nor do the bare modifiers and lock keys the watcher takes; it ends at a
    // key press, a break request, or a character without a glyph, and keeps
    // none of them. `read_more` blocks until more input has been read.
    enum class KeyWaitEnd : std::uint8_t { key_press, break_request, character_without_glyph };
    KeyWaitEnd wait_for_key_press(const std::function<void()>& read_more);

private:
    void queue(const KeyEvent& key);
    void gather_pasted(const KeyEvent& key);
    void refuse_paste();
    std::optional<KeyWaitEnd> key_wait_end(int without_glyph_before) const;

    std::function<void()> beep_;
    KeyboardWatcher watcher_;
    std::deque<KeyEvent> keys_;
    std::deque<Request> requests_;
    std::uint64_t arrivals_ = 0;  // keys and requests queued so far
    int without_glyph_ = 0;       // characters without a glyph so far
    bool dropping_keys_ = false;  // the queue was full for the last key: its beep has sounded
    bool pasting_ = false;
    bool paste_refused_ = false;
    std::deque<KeyEvent> paste_;  // the keys of a paste, queued at its end
    std::size_t paste_line_ = 0;  // bytes the paste's last line places so far
};

}  // namespace dipcalc
