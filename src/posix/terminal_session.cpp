#include "posix/terminal_session.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "posix/system_calls.h"
#include "terminal/run_and_end.h"

namespace dipcalc {

namespace {

// What the signal path needs, copied before every change so a handler never
// looks at a half-updated session.
struct EmergencyData {
    char restore[512];
    std::size_t restore_size;
    termios saved;
    int input_fd;
    int output_fd;
    bool raw;
};

EmergencyData emergency{};
volatile std::sig_atomic_t emergency_armed = 0;
TerminalSession* live_session = nullptr;

void restore_at_exit() {
    if (live_session) live_session->restore();
}

long long monotonic_ms() noexcept {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// A reader that stalled gets as long to make room for the restore as any
// ending's writes: the emergency path must end, and on a blocking
// descriptor a bare write would wait for ever.
// Async-signal-safe: poll, write and the monotonic clock only.
void write_restore_bounded(int fd, const char* bytes, std::size_t size) noexcept {
    const long long until = monotonic_ms() + ending_wait_ms;
    while (size > 0) {
        const long long left_ms = until - monotonic_ms();
        if (left_ms < 0) return;
        pollfd room{fd, POLLOUT, 0};
        const int ready = poll(&room, 1, static_cast<int>(left_ms));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (room.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
        const ssize_t n = write(fd, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            return;
        }
    }
}

}  // namespace

TerminalSession::TerminalSession(SystemCalls& sys, int input_fd, TerminalWriter* output)
    : sys_(sys), input_fd_(input_fd), output_(output) {
    static bool registered = false;
    if (!registered) {
        std::atexit(restore_at_exit);
        registered = true;
    }
    live_session = this;
}

TerminalSession::~TerminalSession() {
    restore();
    if (live_session == this) live_session = nullptr;
}

bool TerminalSession::apply_raw() {
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return sys_.set_attributes(input_fd_, &raw) == 0;
}

bool TerminalSession::enter_raw_mode() {
    if (input_fd_ < 0 || raw_) return raw_;
    if (sys_.get_attributes(input_fd_, &saved_) != 0) return false;
    raw_ = true;
    publish_emergency_data();
    if (apply_raw()) {
        // Counted once raw: a key typed after the change is a raw byte, and
        // counting it as cooked at worst makes a Ctrl+J an Enter.
        const long waiting = (saved_.c_lflag & ICANON) != 0 ? sys_.bytes_ready(input_fd_) : 0;
        typed_in_line_mode_ = waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
        return true;
    }
    const int error = errno;
    sys_.set_attributes(input_fd_, &saved_);  // a failed set may have made some of the changes
    raw_ = false;
    publish_emergency_data();
    errno = error;
    return false;
}

void TerminalSession::switch_on(std::string_view on, std::string_view off) {
    if (!output_) return;
    switches_.push_back({std::string(on), std::string(off)});
    publish_emergency_data();
    if (live_) output_->write_now(on);
}

std::string TerminalSession::restore_string() const {
    std::string bytes;
    for (auto it = switches_.rbegin(); it != switches_.rend(); ++it) bytes += it->off;
    return bytes;
}

void TerminalSession::suspend() noexcept {
    if (!live_) return;
    live_ = false;
    emergency_armed = 0;
    if (output_ && !switches_.empty()) output_->write_now(restore_string());
    // At once: waiting for the output to drain would wait for ever on a
    // reader that stalled, and what was written is already processed.
    if (raw_) sys_.set_attributes_now(input_fd_, &saved_);
}

void TerminalSession::resume() {
    if (live_ || ended_) return;
    live_ = true;
    publish_emergency_data();
    if (raw_) apply_raw();
    std::string on;
    for (const auto& s : switches_) on += s.on;
    if (output_ && !on.empty()) output_->write_now(on);
}

void TerminalSession::reapply_raw() {
    if (live_ && raw_) apply_raw();
}

void TerminalSession::restore() noexcept {
    suspend();
    ended_ = true;
}

// The handler reads the data only while armed: the fences keep the copy
// between the disarming and the arming, as the handler sees them.
void TerminalSession::publish_emergency_data() const {
    emergency_armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::string bytes = restore_string();
    emergency.restore_size = std::min(bytes.size(), sizeof emergency.restore);
    std::memcpy(emergency.restore, bytes.data(), emergency.restore_size);
    emergency.saved = saved_;
    emergency.input_fd = input_fd_;
    emergency.output_fd = output_ ? output_->fd() : -1;
    emergency.raw = raw_;
    std::atomic_signal_fence(std::memory_order_release);
    emergency_armed = 1;
}

void emergency_restore_terminal() noexcept {
    if (!emergency_armed) return;
    emergency_armed = 0;
    std::atomic_signal_fence(std::memory_order_acquire);
    if (emergency.output_fd >= 0) write_restore_bounded(emergency.output_fd, emergency.restore, emergency.restore_size);
    if (emergency.raw) tcsetattr(emergency.input_fd, TCSANOW, &emergency.saved);
}

}  // namespace dipcalc
