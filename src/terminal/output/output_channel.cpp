#include "terminal/output/output_channel.h"

#include <cerrno>

#include "console/endings.h"
#include "terminal/os/signals.h"
#include "terminal/os/system_calls.h"

namespace dipcalc {

IoResult OutputChannel::send() noexcept {
    if (broken_) pending_.clear();
    if (pending_.empty()) return {};
    const IoResult r = write_all(sys_, fd_, pending_, termination_pending);
    pending_.clear();
    if (r.status != IoStatus::ok) broken_ = true;
    return r;
}

void OutputChannel::flush() {
    const IoResult r = send();
    if (r.status == IoStatus::ok) return;
    if (r.error == EINTR) throw_pending_termination();
    if (r.error == EPIPE) end_by_signal(signal_number::broken_pipe);
    if (is_terminal_) end_by_signal(signal_number::hang_up);
    raise_error(ErrorNumber::device_io_error, step_site_);
}

void OutputChannel::flush_quietly() noexcept { send(); }

IoResult OutputChannel::write_now(std::string_view bytes) noexcept {
    send();
    return write_all(sys_, fd_, bytes);
}

}  // namespace dipcalc
