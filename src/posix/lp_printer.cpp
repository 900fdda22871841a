#include "posix/lp_printer.h"

#include <algorithm>
#include <cerrno>

#include "posix/signals.h"

namespace dipcalc {

namespace {

// A printer program reads its job into a spool file as it comes: one that
// takes nothing for this long is not going to. One that reads slowly is
// still reading: the time counts from its last progress.
constexpr int printer_wait_ms = 2000;

}  // namespace

bool LpPrinterPort::open_job() {
    int fds[2];
    if (sys_.open_pipe(fds) != 0) return false;
    // The pipe is made ready before lp starts: a failure after it would
    // leave a child that nobody reaps.
    int child = -1;
    const bool spawned = sys_.set_nonblocking(fds[1]) == 0 && sys_.spawn_reading(program_.c_str(), fds[0], &child) == 0;
    sys_.close(fds[0]);
    if (!spawned) {
        sys_.close(fds[1]);
        return false;
    }
    pipe_ = fds[1];
    children_.push_back(child);
    return true;
}

std::optional<ErrorNumber> LpPrinterPort::write(std::string_view bytes) noexcept {
    WaitWatch watch = ending_or_break_watch(sys_.now_ms() + printer_wait_ms);
    watch.quiet_limit_ms = printer_wait_ms;
    const IoResult r = write_all(sys_, pipe_, bytes, watch);
    // A write given up for an ending or a break drops the text: the ending
    // follows, the break at the next step boundary.
    if (r.status == IoStatus::ok || r.error == EINTR) return std::nullopt;
    if (r.error == ETIMEDOUT) return ErrorNumber::device_timeout;
    return r.error == EPIPE ? ErrorNumber::device_fault : ErrorNumber::device_io_error;
}

void LpPrinterPort::close_job() noexcept {
    sys_.close(pipe_);
    pipe_ = -1;
}

bool LpPrinterPort::a_program_failed() {
    bool failed = false;
    std::erase_if(children_, [&](int child) {
        const ChildState state = sys_.child_state(child);
        if (state == ChildState::failed) failed = true;
        return state != ChildState::running;
    });
    return failed;
}

}  // namespace dipcalc
