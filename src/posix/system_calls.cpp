#include "posix/system_calls.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "posix/child_attributes.h"

extern char** environ;

namespace dipcalc {

namespace {

class OsCalls final : public SystemCalls {
public:
    long read(int fd, void* buffer, std::size_t size) override { return ::read(fd, buffer, size); }
    long write(int fd, const void* bytes, std::size_t size) override { return ::write(fd, bytes, size); }
    int poll(pollfd* fds, unsigned count, int timeout_ms) override { return ::poll(fds, count, timeout_ms); }
    int get_attributes(int fd, termios* attributes) override { return ::tcgetattr(fd, attributes); }
    int set_attributes(int fd, const termios* attributes) override {
        // Waiting for the output to drain can be cut short by a signal.
        for (;;) {
            const int r = ::tcsetattr(fd, TCSADRAIN, attributes);
            if (r == 0 || errno != EINTR) return r;
        }
    }
    int window_size(int fd, winsize* size) override { return ::ioctl(fd, TIOCGWINSZ, size); }
    bool is_terminal(int fd) override { return ::isatty(fd) == 1; }
    bool is_hung_up_terminal(int fd) override { return ::isatty(fd) == 0 && errno == EIO; }
    void sleep_ms(int ms) override {
        timespec t{ms / 1000, (ms % 1000) * 1000000L};
        while (::nanosleep(&t, &t) != 0) {
        }
    }
    long long now_ms() override {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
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
    long long seek_by(int fd, long long offset) override { return ::lseek(fd, offset, SEEK_CUR); }
    int set_attributes_now(int fd, const termios* attributes) override {
        return ::tcsetattr(fd, TCSANOW, attributes);
    }
    int open_pipe(int fds[2]) override { return ::pipe2(fds, O_CLOEXEC); }
    int set_nonblocking(int fd) override {
        const int flags = ::fcntl(fd, F_GETFL);
        return flags < 0 ? -1 : ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    int close(int fd) override { return ::close(fd); }
    int spawn_reading(const char* program, int input_fd, int* child) override;
    ChildState child_state(int child) override;
    bool in_foreground(int fd) override {
        const pid_t group = ::tcgetpgrp(fd);
        return group < 0 || group == ::getpgrp();
    }
};

int OsCalls::spawn_reading(const char* program, int input_fd, int* child) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input_fd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // In a session of its own, a job handed over is printed whatever becomes
    // of the program: neither the hang-up of the terminal its end brings
    // (when it leads the session) nor a break typed there reaches the child.
    const ChildAttributes attributes(POSIX_SPAWN_SETSID);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, program, &actions, attributes.get(), argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result == 0) *child = pid;
    return result;
}

ChildState OsCalls::child_state(int child) {
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(child, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) return ChildState::running;
    const bool well = done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return well ? ChildState::exited_well : ChildState::failed;
}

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
        if (n >= 0) return n > 0;
        if (errno != EINTR) return false;
    }
}

}  // namespace

namespace {

enum class Room : std::uint8_t { ready, give_up, timed_out, failed };

// Waits for `events` on `fd` (room, or bytes), news on the signal pipe or
// keys on the keyboard, until the deadline.
Room wait_for_room(SystemCalls& sys, int fd, const WaitWatch& watch, short events = POLLOUT) {
    // Not ready now: a reason to give up that came before the wait counts
    // too (an ending already under way does not wait for a stalled reader).
    if (wait_for(sys, fd, events, 0)) return Room::ready;
    if (watch.give_up && watch.give_up()) return Room::give_up;
    const bool keyboard = watch.keys && watch.keyboard_fd >= 0;
    if (keyboard && watch.keys(false)) return Room::give_up;
    for (;;) {
        int timeout = -1;
        if (watch.deadline_ms >= 0) {
            // Past the deadline, one look without waiting.
            const long long left = std::max<long long>(0, watch.deadline_ms - sys.now_ms());
            timeout = static_cast<int>(std::min<long long>(left, 1 << 30));
        }
        // Descriptors of -1 are left out by poll.
        pollfd fds[3] = {{fd, events, 0}, {watch.signal_fd, POLLIN, 0}, {keyboard ? watch.keyboard_fd : -1, POLLIN, 0}};
        const int n = sys.poll(fds, 3, timeout);
        if (n < 0 && errno != EINTR) return Room::failed;
        const bool news = n < 0 || (n > 0 && fds[1].revents != 0);
        if (news && watch.give_up && watch.give_up()) return Room::give_up;
        if (n > 0 && fds[2].revents != 0 && watch.keys(true)) return Room::give_up;
        if (n > 0 && fds[0].revents != 0) return Room::ready;  // room, or an error the write will tell
        if (n == 0) return Room::timed_out;
    }
}

// A small piece, when a blocking descriptor must not be handed more than it has room for.
constexpr std::size_t piece_within_deadline = 256;
// A piece that a pipe with room takes whole (PIPE_BUF), for a write that
// waits for room first only to watch the keyboard meanwhile.
constexpr std::size_t piece_with_keyboard = 4096;

// How often a wait for a slow reader looks at how much its pipe still holds.
constexpr int fill_look_ms = 250;

// As wait_for_room, but bytes the reader takes meanwhile (the pipe holds
// fewer than at the last look) move the deadline on by the quiet limit.
Room wait_for_room_or_progress(SystemCalls& sys, int fd, WaitWatch& watch) {
    // Most pieces find room: the fill level is asked only of a pipe that is full.
    if (wait_for(sys, fd, POLLOUT, 0)) return Room::ready;
    long held = sys.bytes_ready(fd);
    for (;;) {
        WaitWatch look = watch;
        look.deadline_ms = std::min(watch.deadline_ms, sys.now_ms() + fill_look_ms);
        const Room room = wait_for_room(sys, fd, look);
        if (room != Room::timed_out) return room;
        const long now_held = sys.bytes_ready(fd);
        if (now_held >= 0 && now_held < held) watch.deadline_ms = sys.now_ms() + watch.quiet_limit_ms;
        held = now_held;
        if (sys.now_ms() >= watch.deadline_ms) return Room::timed_out;
    }
}

}  // namespace

IoResult read_some(SystemCalls& sys, int fd, char* buffer, std::size_t size, const WaitWatch& watch) {
    for (;;) {
        const long n = sys.read(fd, buffer, size);
        if (n > 0) return {IoStatus::ok, static_cast<std::size_t>(n), 0};
        if (n == 0) return {IoStatus::end_of_file, 0, 0};
        const int e = errno;
        if (e == EINTR) {
            if (watch.give_up && watch.give_up()) return {IoStatus::failed, 0, EINTR};
            continue;
        }
        if (e == EAGAIN || e == EWOULDBLOCK) {
            const Room ready = wait_for_room(sys, fd, watch, POLLIN);
            if (ready == Room::give_up) return {IoStatus::failed, 0, EINTR};
            if (ready == Room::timed_out) return {IoStatus::failed, 0, ETIMEDOUT};
            if (ready == Room::failed) return {IoStatus::failed, 0, errno};
            continue;
        }
        return {IoStatus::failed, 0, e};
    }
}

IoResult read_some(SystemCalls& sys, int fd, char* buffer, std::size_t size) {
    return read_some(sys, fd, buffer, size, WaitWatch{});
}

IoResult write_all(SystemCalls& sys, int fd, std::string_view bytes, const WaitWatch& given) {
    WaitWatch watch = given;
    const bool bounded = watch.deadline_ms >= 0;
    // A write that blocks watches nothing: with a deadline or a keyboard to
    // watch, each piece waits for room first. A non-blocking descriptor would
    // not need that look, but its flag is the open file's, shared with the
    // shell, and may change at any time: asking for it costs as much.
    const bool looks_first = bounded || (watch.keys && watch.keyboard_fd >= 0);
    const std::size_t piece = bounded ? piece_within_deadline : piece_with_keyboard;
    while (!bytes.empty()) {
        if (looks_first) {
            const Room room =
                watch.quiet_limit_ms >= 0 ? wait_for_room_or_progress(sys, fd, watch) : wait_for_room(sys, fd, watch);
            if (room == Room::give_up) return {IoStatus::failed, 0, EINTR};
            if (room == Room::timed_out) return {IoStatus::failed, 0, ETIMEDOUT};
            if (room == Room::failed) return {IoStatus::failed, 0, errno};
        }
        const std::size_t size = looks_first ? std::min(bytes.size(), piece) : bytes.size();
        const long n = sys.write(fd, bytes.data(), size);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            if (bounded && watch.quiet_limit_ms >= 0) watch.deadline_ms = sys.now_ms() + watch.quiet_limit_ms;
            // Short: a signal may have cut a write short that waited in the
            // system (a blocking descriptor); the next would wait again.
            if (!bounded && static_cast<std::size_t>(n) < size && watch.give_up && watch.give_up())
                return {IoStatus::failed, 0, EINTR};
            continue;
        }
        const int e = n == 0 ? EIO : errno;
        if (e == EINTR) {
            if (watch.give_up && watch.give_up()) return {IoStatus::failed, 0, EINTR};
            continue;
        }
        if (e == EAGAIN || e == EWOULDBLOCK) {
            if (looks_first) continue;  // the next piece waits for room first
            const Room room = wait_for_room(sys, fd, watch);
            if (room == Room::give_up) return {IoStatus::failed, 0, EINTR};
            if (room == Room::failed) return {IoStatus::failed, 0, errno};
            continue;
        }
        return {IoStatus::failed, 0, e};
    }
    return {};
}

IoResult write_all(SystemCalls& sys, int fd, std::string_view bytes, bool (*give_up)()) {
    return write_all(sys, fd, bytes, WaitWatch{-1, give_up, -1});
}

bool wait_readable(SystemCalls& sys, int fd, int timeout_ms) {
    return wait_for(sys, fd, POLLIN, timeout_ms);
}

Readiness wait_for_input_or_signal(SystemCalls& sys, int input_fd, int signal_fd, int timeout_ms) {
    pollfd fds[2] = {{input_fd, POLLIN, 0}, {signal_fd, POLLIN, 0}};
    const int n = sys.poll(fds, 2, timeout_ms);
    Readiness seen;
    if (n < 0) {
        seen.failed = errno != EINTR;
        return seen;
    }
    if (n == 0) return seen;
    seen.input_closed = (fds[0].revents & POLLNVAL) != 0;
    seen.input = !seen.input_closed && fds[0].revents != 0;
    seen.signal = fds[1].revents != 0;
    return seen;
}

std::optional<WindowSize> window_size_of(SystemCalls& sys, int fd) {
    winsize ws{};
    if (sys.window_size(fd, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
    return WindowSize{ws.ws_row, ws.ws_col};
}

}  // namespace dipcalc
