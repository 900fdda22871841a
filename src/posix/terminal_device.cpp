#include "posix/terminal_device.h"

#include <algorithm>
#include <cerrno>

#include "posix/signals.h"
#include "posix/system_calls.h"
#include "terminal/keys/colour_replies.h"

namespace dipcalc {

namespace {

// A terminal that answers at all answers within a few milliseconds; one that
// answers nothing must not hold up the start for long.
constexpr int query_wait_ms = 200;
// A reply begun (or the flags reply come, so the attributes reply follows)
// is read to its end however slow the line, within this long of the query.
constexpr int reply_limit_ms = 1500;

}  // namespace

namespace {

TerminalDevice* keyboard_in_waits = nullptr;

}  // namespace

TerminalDevice::TerminalDevice(const DeviceParts& parts, int input_fd) : SignalledDevice(parts), input_fd_(input_fd) {
    keyboard_in_waits = this;
    read_keys_in_waits(input_fd_, keys_give_up_output, keys_give_up_printer);
}

TerminalDevice::~TerminalDevice() {
    if (keyboard_in_waits != this) return;
    keyboard_in_waits = nullptr;
    read_keys_in_waits(-1, nullptr, nullptr);
}

bool TerminalDevice::keys_give_up_output(bool readable) {
    return keyboard_in_waits && keyboard_in_waits->keys_give_up_wait(readable, false);
}

bool TerminalDevice::keys_give_up_printer(bool readable) {
    return keyboard_in_waits && keyboard_in_waits->keys_give_up_wait(readable, true);
}

bool TerminalDevice::keys_give_up_wait(bool readable, bool for_printer) {
    if (readable) {
        bell_held_ = true;
        const IoResult r = read_keys();
        bell_held_ = false;
        // Nothing to read after all (another reader took it), an end or an
        // error: the wait gives up, and the next read tells what became of
        // the terminal.
        if (r.status != IoStatus::ok) return true;
    }
    return input_.holds_break() ||
           (for_printer && input_.holds_request(Request::printer_echo_toggle));
}

IoResult TerminalDevice::read_keys() {
    char buffer[4096];
    // A wait inside the read (another reader took the bytes) ends for SIGTERM and SIGHUP too.
    const IoResult r = read_some(sys_, input_fd_, buffer, sizeof buffer, termination_watch(-1));
    if (r.status == IoStatus::ok) bytes_.feed(std::string_view(buffer, r.count), sys_.now_ms());
    return r;
}

void TerminalDevice::terminal_gone() {
    end_by_signal(signal_number::hang_up);
}

bool TerminalDevice::pump(int timeout_ms) {
    const int timeout = bytes_.wait_limit(timeout_ms, sys_.now_ms());
    const Readiness seen = wait_for_input_or_signal(sys_, input_fd_, signals_.fd(), timeout);
    if (seen.failed || seen.input_closed) terminal_gone();
    if (seen.input) {
        // Read even on POLLHUP: the answer, 0 or EIO, tells that the terminal is gone.
        const IoResult r = read_keys();
        if (r.status == IoStatus::failed && r.error == EINTR) throw_pending_termination();
        if (r.status != IoStatus::ok) terminal_gone();
    } else {
        bytes_.feed({}, sys_.now_ms());  // only time has passed: a lone Esc may be due
    }
    // Also when the wait ended early for a signal (EINTR): its byte is in the pipe.
    take_signals();
    return seen.input;
}

void TerminalDevice::negotiate_keyboard(OutputChannel& out) {
    session_.switch_on(bracketed_paste_on, bracketed_paste_off);
    // With few colours the terminal is asked how it shows brown, before the
    // attributes request whose reply ends every answer.
    const bool asks_colours = display_.asks_about_palette();
    out.append(kitty_flags_query);
    if (asks_colours) out.append(colour_queries);
    out.append(device_attributes_query);
    out.flush();
    const long long asked = sys_.now_ms();
    bytes_.decoder().await_reply_until(asked + reply_limit_ms);
    for (long long now = asked; !bytes_.device_attributes_replied(); now = sys_.now_ms()) {
        const bool answering = bytes_.kitty_flags_replied() || bytes_.decoder().holds_incomplete_item();
        const long long give_up = asked + (answering ? reply_limit_ms : query_wait_ms);
        if (now >= give_up) break;
        pump(static_cast<int>(give_up - now));
    }
    if (bytes_.kitty_flags_replied()) {
        session_.switch_on(kitty_push, kitty_pop);
        kitty_ = true;
    }
    if (asks_colours)
        display_.use_palette({bytes_.palette_entry(ansi_brown_entry), bytes_.palette_entry(cube_brown_entry)});
}

}  // namespace dipcalc
