#include "terminal/output/output_channel.h"

#include <cerrno>
#include <csignal>

#include "console/endings.h"
#include "terminal/os/system_calls.h"
#include "terminal/os/signals.h"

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
    if (r.error == EPIPE) throw ProgramEnding{EndingKind::signal, ErrorNumber::none, {}, SIGPIPE};
    if (is_terminal_) throw ProgramEnding{EndingKind::signal, ErrorNumber::none, {}, SIGHUP};
    throw ProgramEnding{EndingKind::run_time_error, ErrorNumber::device_io_error, {}, 0};
}

void OutputChannel::flush_quietly() noexcept { send(); }

}  // namespace dipcalc
