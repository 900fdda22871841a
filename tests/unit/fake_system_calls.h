// System calls a test scripts: what each read of the input returns (bytes,
// EINTR, EIO, end of file), how much each write takes (short writes, EINTR,
// EAGAIN, failures), and a clock that moves only when poll waits. A poll
// that would wait for ever with nothing scripted fails the test instead of
// hanging. A gap in the script is a pause in the typing: a poll that does
// not wait sees nothing behind it. Descriptors other than the input and output are real (the signal
// pipe) and are polled for real without waiting.
#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "posix/system_calls.h"

namespace dipcalc::testing {

class FakeSystemCalls final : public SystemCalls {
public:
    static constexpr int input_fd = 100;
    static constexpr int output_fd = 101;
    // The printer's pipe: our end, and the end its program reads.
    static constexpr int printer_fd = 102;
    static constexpr int printer_input_fd = 103;

    struct Read {
        enum class Kind { bytes, interrupted, io_error, end_of_file, would_block, gap, pause } kind;
        std::string bytes;
        long long ms = 0;  // of a pause: this long, nothing arrives
        int signal = 0;    // of an interrupted read: raised first, as if it came during the read
    };
    // How a write call answers: take at most `accept` bytes, or fail with `error`.
    struct Write {
        long accept = 1 << 30;
        int error = 0;
    };

    FakeSystemCalls& type(std::string bytes) {
        reads.push_back({Read::Kind::bytes, std::move(bytes)});
        return *this;
    }
    FakeSystemCalls& then(Read::Kind kind) {
        reads.push_back({kind, {}});
        return *this;
    }
    // A read that blocks (another reader took the bytes) until `signal` comes.
    FakeSystemCalls& interrupted_by(int signal) {
        reads.push_back({Read::Kind::interrupted, {}, 0, signal});
        return *this;
    }
    // A slow line: nothing comes for `ms`, as the clock sees it.
    FakeSystemCalls& pause(long long ms) {
        reads.push_back({Read::Kind::pause, {}, ms});
        return *this;
    }

    long read(int fd, void* buffer, std::size_t size) override {
        if (fd != input_fd) return ::read(fd, buffer, size);
        read_sizes.push_back(size);
        if (reads.empty()) throw std::runtime_error("read with nothing scripted");
        Read& r = reads.front();
        switch (r.kind) {
            case Read::Kind::interrupted:
                if (r.signal != 0) std::raise(r.signal);
                reads.pop_front();
                errno = EINTR;
                return -1;
            case Read::Kind::would_block: reads.pop_front(); errno = EAGAIN; return -1;
            case Read::Kind::io_error: errno = EIO; return -1;  // a gone terminal stays gone
            case Read::Kind::end_of_file: return 0;
            case Read::Kind::gap:
            case Read::Kind::pause: throw std::runtime_error("read in a gap");
            case Read::Kind::bytes: break;
        }
        const std::size_t n = std::min(size, r.bytes.size());
        std::memcpy(buffer, r.bytes.data(), n);
        r.bytes.erase(0, n);
        if (r.bytes.empty()) reads.pop_front();
        return static_cast<long>(n);
    }

    long write(int fd, const void* bytes, std::size_t size) override {
        ++write_calls;
        if (fd == printer_fd) {
            if (printer_error != 0 || printer_stalled || clock < printer_room_at) {
                errno = printer_error != 0 ? printer_error : EAGAIN;
                return -1;
            }
            if (printer_slow_bytes > 0) {
                // A slow reader: a few bytes, then no room for a while.
                size = std::min(size, static_cast<std::size_t>(printer_slow_bytes));
                printer_room_at = clock + printer_slow_ms;
            }
            printed.append(static_cast<const char*>(bytes), size);
            return static_cast<long>(size);
        }
        if (fd != output_fd) return ::write(fd, bytes, size);
        Write w;
        if (!writes.empty()) {
            w = writes.front();
            writes.pop_front();
        }
        if (w.error != 0) {
            errno = w.error;
            return -1;
        }
        const std::size_t n = std::min(size, static_cast<std::size_t>(w.accept));
        written.append(static_cast<const char*>(bytes), n);
        return static_cast<long>(n);
    }

    int poll(pollfd* fds, unsigned count, int timeout_ms) override {
        ++polls;
        if (!reads.empty() && reads.front().kind == Read::Kind::pause && timeout_ms != 0) {
            Read& p = reads.front();
            const long long waited = timeout_ms < 0 ? p.ms : std::min<long long>(timeout_ms, p.ms);
            clock += waited;
            p.ms -= waited;
            if (p.ms == 0) reads.pop_front();
            if (timeout_ms >= 0) timeout_ms -= static_cast<int>(waited);
        }
        if (!reads.empty() && reads.front().kind == Read::Kind::gap && timeout_ms != 0) {
            reads.pop_front();
            clock += 1;
        }
        int ready = 0;
        for (unsigned i = 0; i < count; ++i) {
            fds[i].revents = 0;
            if (fds[i].fd == input_fd) {
                const bool waiting = !reads.empty() && (reads.front().kind == Read::Kind::gap || reads.front().kind == Read::Kind::pause);
                if (!reads.empty() && !waiting) fds[i].revents = reads.front().kind == Read::Kind::end_of_file ||
                                                             reads.front().kind == Read::Kind::io_error
                                                         ? POLLHUP
                                                         : POLLIN;
            } else if (fds[i].fd == output_fd) {
                fds[i].revents = output_stalled_polls > 0 ? 0 : fds[i].events & POLLOUT;
                if (output_stalled_polls > 0) --output_stalled_polls;
            } else if (fds[i].fd == printer_fd) {
                const bool room_comes = timeout_ms < 0 || clock + timeout_ms >= printer_room_at;
                if (!printer_stalled && clock < printer_room_at && room_comes) clock = printer_room_at;
                fds[i].revents = printer_stalled || clock < printer_room_at ? 0 : fds[i].events & POLLOUT;
            } else {
                pollfd real{fds[i].fd, fds[i].events, 0};
                if (::poll(&real, 1, 0) > 0) fds[i].revents = real.revents;
            }
            if (fds[i].revents != 0) ++ready;
        }
        if (ready == 0 && timeout_ms < 0 && output_stalled_polls > 0) {
            // A wait without a limit on a stalled reader lasts until it reads again.
            for (unsigned i = 0; i < count; ++i) {
                if (fds[i].fd == output_fd) fds[i].revents = fds[i].events & POLLOUT;
                if (fds[i].revents != 0) ++ready;
            }
            output_stalled_polls = 0;
            clock += 1;
        }
        if (ready == 0) {
            if (timeout_ms < 0) throw std::runtime_error("poll would wait for ever");
            clock += timeout_ms;
        }
        return ready;
    }

    int get_attributes(int, termios* t) override {
        *t = attributes;
        return attributes_fail ? -1 : 0;
    }
    int set_attributes(int, const termios* t) override {
        if (set_attributes_fail) {
            errno = EIO;
            return -1;
        }
        attributes = *t;
        ++attribute_sets;
        return 0;
    }
    int window_size(int, winsize* ws) override {
        ws->ws_row = static_cast<unsigned short>(rows);
        ws->ws_col = static_cast<unsigned short>(columns);
        return 0;
    }
    bool is_terminal(int) override { return true; }
    bool is_hung_up_terminal(int) override { return false; }
    int set_attributes_now(int fd, const termios* t) override {
        ++attribute_sets_at_once;
        return set_attributes(fd, t);
    }
    int open_pipe(int fds[2]) override {
        fds[0] = printer_input_fd;
        fds[1] = printer_fd;
        return 0;
    }
    int set_nonblocking(int fd) override {
        nonblocking.push_back(fd);
        return nonblocking_fails ? -1 : 0;
    }
    int close(int fd) override {
        closed.push_back(fd);
        return 0;
    }
    // The printer program starts with the next child id, or fails with spawn_error.
    int spawn_reading(const char* program, int input_fd, int* child) override {
        spawned.push_back(program);
        if (input_fd != printer_input_fd) throw std::runtime_error("the printer reads something else");
        if (spawn_error != 0) return spawn_error;
        *child = next_child++;
        return 0;
    }
    // Each child runs until its state is scripted.
    ChildState child_state(int child) override {
        ++child_looks;
        const auto it = child_states.find(child);
        return it == child_states.end() ? ChildState::running : it->second;
    }
    bool in_foreground(int) override {
        if (foreground_after <= 0) return true;
        --foreground_after;
        return false;
    }
    void sleep_ms(int ms) override { clock += ms; }
    long long now_ms() override { return clock; }
    bool is_regular_file(int fd) override { return fd == input_fd && input_is_file; }
    // What the next read would take: the bytes of the read scripted first.
    long bytes_ready(int fd) override {
        ++ready_queries;
        if (fd != input_fd || !input_tells_ready) return -1;
        return !reads.empty() && reads.front().kind == Read::Kind::bytes ? static_cast<long>(reads.front().bytes.size()) : 0;
    }
    long long seek_by(int fd, long long offset) override {
        if (fd == input_fd) seeks.push_back(offset);
        return 0;
    }

    // The printer: what it was sent, a pipe that takes nothing, a failing write.
    std::string printed;
    bool printer_stalled = false;
    // A printer that reads this many bytes, then nothing for printer_slow_ms.
    int printer_slow_bytes = 0;
    long long printer_slow_ms = 0;
    long long printer_room_at = 0;
    int printer_error = 0;
    std::vector<std::string> spawned;
    int spawn_error = 0;
    int next_child = 500;
    std::map<int, ChildState> child_states;
    int child_looks = 0;
    std::vector<int> nonblocking;
    bool nonblocking_fails = false;
    std::vector<int> closed;
    // Standard output takes nothing for this many polls (a reader that
    // stalled), or until a poll without a time limit has nothing else to see.
    int output_stalled_polls = 0;
    int attribute_sets_at_once = 0;
    // The number of looks before the process is in the foreground.
    int foreground_after = 0;

    std::deque<Read> reads;
    std::deque<Write> writes;
    std::string written;
    std::vector<std::size_t> read_sizes;
    termios attributes{};
    bool attributes_fail = false;
    bool set_attributes_fail = false;
    int attribute_sets = 0;
    int write_calls = 0;
    int polls = 0;
    int rows = 25;
    int columns = 80;
    long long clock = 1000;
    bool input_is_file = false;     // a regular file: read in blocks
    bool input_tells_ready = true;  // a pipe answers how much is ready; a device may not
    int ready_queries = 0;
    std::vector<long long> seeks;
};

}  // namespace dipcalc::testing
