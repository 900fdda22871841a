/*
 * Wraps the operating system's calls behind the SystemCalls interface and builds the retrying
 * reads, writes and waits on top. The wrappers in OsCalls pass results through and leave errno for
 * their callers, while the free functions take any SystemCalls and turn the outcomes into status
 * values. read_some and write_all share wait_for to sit out a descriptor that is not ready.
 * wait_for_input_or_signal differs in returning on an interruption, so that its caller can act on
 * the signal.
 */
#include "terminal/os/system_calls.h"

#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace dipcalc {

namespace {

class OsCalls final : public SystemCalls {
public:
    long read(int fd, void* buffer, std::size_t size) override { return ::read(fd, buffer, size); }
    long write(int fd, const void* bytes, std::size_t size) override { return ::write(fd, bytes, size); }
    int poll(pollfd* fds, unsigned count, int timeout_ms) override { return ::poll(fds, count, timeout_ms); }
    int get_attributes(int fd, termios* attributes) override { return ::tcgetattr(fd, attributes); }
    int set_attributes(int fd, const termios* attributes) override {
        // TCSADRAIN lets output already written reach the terminal before the new attributes
        // apply.
        return ::tcsetattr(fd, TCSADRAIN, attributes);
    }
    int window_size(int fd, winsize* size) override { return ::ioctl(fd, TIOCGWINSZ, size); }
    bool is_terminal(int fd) override { return ::isatty(fd) == 1; }
    void sleep_ms(int ms) override {
        timespec t{ms / 1000, (ms % 1000) * 1000000L};
        // nanosleep puts the time left into t when a signal interrupts it, so the loop sleeps only
        // the remainder. 1500 ms starts as 1 s and 500000000 ns.
        while (::nanosleep(&t, &t) != 0) {
        }
    }
    long long now_ms() override {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        // The monotonic clock has no fixed calendar origin, so only differences between two
        // readings mean anything.
        return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    bool is_regular_file(int fd) override {
        struct stat st{};
        return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    }
    long bytes_ready(int fd) override {
        int count = 0;
        return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
    }
    // Gives the new offset from the file's start, or -1 where seeking is impossible, as on a pipe.
    long long seek_by(int fd, long long offset) override { return ::lseek(fd, offset, SEEK_CUR); }
};

}  // namespace

SystemCalls& os_calls() {
    static OsCalls calls;
    return calls;
}

namespace {

bool wait_for(SystemCalls& sys, int fd, short events, int timeout_ms) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = sys.poll(&p, 1, timeout_ms);
        // A hang-up or error also counts as ready; the read or write that follows reports it. An
        // interrupted wait starts again with the full timeout.
        if (n >= 0) return n > 0;
        if (errno != EINTR) return false;
    }
}

}  // namespace

IoResult read_some(SystemCalls& sys, int fd, char* buffer, std::size_t size) {
    for (;;) {
        const long n = sys.read(fd, buffer, size);
        if (n > 0) return {IoStatus::ok, static_cast<std::size_t>(n), 0};
        if (n == 0) return {IoStatus::end_of_file, 0, 0};
        // Copied at once, before another call can change errno.
        const int e = errno;
        if (e == EINTR) continue;
        if (e == EAGAIN || e == EWOULDBLOCK) {
            // With no timeout, false can only mean that poll failed, so errno holds its reason.
            if (!wait_for(sys, fd, POLLIN, -1)) return {IoStatus::failed, 0, errno};
            continue;
        }
        return {IoStatus::failed, 0, e};
    }
}

IoResult write_all(SystemCalls& sys, int fd, std::string_view bytes, bool (*give_up)()) {
    while (!bytes.empty()) {
        const long n = sys.write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        // A write of 0 bytes sets no errno; calling it EIO ends the loop instead of spinning.
        const int e = n == 0 ? EIO : errno;
        if (e == EINTR) {
            // A null give_up means to keep trying. A failure result reports 0 bytes even if part
            // of the text has already gone out.
            if (give_up && give_up()) return {IoStatus::failed, 0, EINTR};
            continue;
        }
        if (e == EAGAIN || e == EWOULDBLOCK) {
            if (!wait_for(sys, fd, POLLOUT, -1)) return {IoStatus::failed, 0, errno};
            continue;
        }
        return {IoStatus::failed, 0, e};
    }
    return {};
}

bool wait_readable(SystemCalls& sys, int fd, int timeout_ms) {
    return wait_for(sys, fd, POLLIN, timeout_ms);
}

Readiness wait_for_input_or_signal(SystemCalls& sys, int input_fd, int signal_fd, int timeout_ms) {
    pollfd fds[2] = {{input_fd, POLLIN, 0}, {signal_fd, POLLIN, 0}};
    const int n = sys.poll(fds, 2, timeout_ms);
    Readiness seen;
    if (n < 0) {
        // An interruption is no failure: the caller gets nothing ready and can check its signals.
        seen.failed = errno != EINTR;
        return seen;
    }
    if (n == 0) return seen;
    seen.input_closed = (fds[0].revents & POLLNVAL) != 0;
    // A hang-up or error counts as input too, so the next read finds out what happened. A
    // descriptor that is not open is reported as closed instead.
    seen.input = !seen.input_closed && fds[0].revents != 0;
    seen.signal = fds[1].revents != 0;
    return seen;
}

std::optional<WindowSize> window_size_of(SystemCalls& sys, int fd) {
    winsize ws{};
    // A terminal may answer with zero rows or columns when it does not know its size; that counts
    // as no answer.
    if (sys.window_size(fd, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
    return WindowSize{ws.ws_row, ws.ws_col};
}

}  // namespace dipcalc
