#include "terminal/output/output_channel.h"

#include <cerrno>

#include "console/endings.h"
#include "posix/signals.h"
#include "posix/system_calls.h"

namespace dipcalc {

long long OutputChannel::deadline() {
    return wait_limit_ms_ < 0 ? -1 : sys_.now_ms() + wait_limit_ms_;
}

IoResult OutputChannel::send() noexcept {
    if (broken_) pending_.clear();
    if (pending_.empty()) return {};
    const IoResult r = write_all(sys_, fd_, pending_, write_watch(deadline()));
    pending_.clear();
    take_failure(r);
    return r;
}

void OutputChannel::take_failure(const IoResult& r) noexcept {
    if (r.status == IoStatus::ok) return;
    // A write given up for a signal leaves the channel whole: the ending or
    // the stop that follows still writes.
    if (r.error != EINTR) broken_ = true;
    // A reader that stalled in the ending: what follows goes out only if it fits at once.
    if (r.error == ETIMEDOUT) wait_limit_ms_ = 0;
}

void OutputChannel::flush() {
    IoResult r = send();
    if (r.status == IoStatus::ok && unreported_) r = *unreported_;
    unreported_.reset();
    if (r.status == IoStatus::ok) return;
    if (r.error == EINTR) {
        if (termination_pending()) throw_pending_termination();
        if (interrupt_held()) break_end();
        return;  // stopped for the terminal: the redraw after the stop draws everything
    }
    if (r.error == ETIMEDOUT) return;  // the ending gives up on a reader that stalled
    if (r.error == EPIPE) end_by_signal(signal_number::broken_pipe);
    if (is_terminal_) end_by_signal(signal_number::hang_up);
    raise_error(ErrorNumber::device_io_error, step_site_);
}

void OutputChannel::flush_quietly() noexcept { send(); }

IoResult OutputChannel::write_now(std::string_view bytes) noexcept {
    const IoResult held = send();
    const IoResult r = write_all(sys_, fd_, bytes, write_watch(deadline()));
    take_failure(r);
    for (const IoResult& each : {held, r})
        if (each.status != IoStatus::ok && !unreported_) unreported_ = each;
    return r;
}

}  // namespace dipcalc
