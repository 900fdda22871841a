#include "terminal/output/printer_echo.h"

#include <algorithm>
#include <cerrno>

#include "console/cp437.h"
#include "posix/signals.h"

namespace dipcalc {

namespace {

// A printer program reads its job into a spool file as it comes: one that
// takes nothing for this long is not going to.
constexpr int printer_wait_ms = 2000;

}  // namespace

bool PrinterEcho::start() {
    if (on()) return true;
    int fds[2];
    if (sys_.open_pipe(fds) != 0) return false;
    int child = -1;
    const int spawned = sys_.spawn_reading(program_.c_str(), fds[0], &child);
    sys_.close(fds[0]);
    if (spawned != 0 || sys_.set_nonblocking(fds[1]) != 0) {
        sys_.close(fds[1]);
        return false;
    }
    pipe_ = fds[1];
    children_.push_back(child);
    failure_.reset();
    after_cr_ = false;
    return true;
}

void PrinterEcho::send() {
    if (!on() || pending_.empty()) return;
    const IoResult r = write_all(sys_, pipe_, pending_, termination_watch(sys_.now_ms() + printer_wait_ms));
    pending_.clear();
    // A write given up for an ending drops the text: the ending follows.
    if (r.status == IoStatus::ok || r.error == EINTR || failure_) return;
    if (r.error == ETIMEDOUT) {
        failure_ = ErrorNumber::device_timeout;
    } else {
        failure_ = r.error == EPIPE ? ErrorNumber::device_fault : ErrorNumber::device_io_error;
    }
}

void PrinterEcho::on_char(std::uint8_t ch) {
    if (!on()) return;
    append_cp437_utf8(pending_, ch);
}

void PrinterEcho::on_line_end() {
    if (!on()) return;
    pending_ += "\r\n";
    send();
}

void PrinterEcho::write_plain(std::string_view text) {
    if (!on()) return;
    for (const char c : text) {
        const bool lf_of_crlf = after_cr_ && c == '\n';
        after_cr_ = c == '\r';
        if (lf_of_crlf) continue;
        if (c == '\r' || c == '\n') {
            pending_ += "\r\n";
        } else {
            append_cp437_utf8(pending_, static_cast<std::uint8_t>(c));
        }
    }
    send();
}

void PrinterEcho::look_at_children() {
    std::erase_if(children_, [this](int child) {
        const ChildState state = sys_.child_state(child);
        if (state == ChildState::failed && !failure_) failure_ = ErrorNumber::device_fault;
        return state != ChildState::running;
    });
}

std::optional<ErrorNumber> PrinterEcho::failure() {
    send();
    if (!failure_ && !children_.empty()) look_at_children();
    return failure_;
}

bool PrinterEcho::stop() {
    if (!on()) return !failure_;
    send();
    sys_.close(pipe_);
    pipe_ = -1;
    look_at_children();
    return !failure_;
}

void PrinterEcho::stop_quietly() noexcept {
    if (!on()) return;
    send();
    sys_.close(pipe_);
    pipe_ = -1;
}

}  // namespace dipcalc
