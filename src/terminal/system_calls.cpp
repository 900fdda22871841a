/*
 * Forwards the SystemCalls interface to POSIX through one stateless object shared by the whole
 * process. Results and errno pass through unchanged, so an interrupted read, write or poll is left
 * to the caller; only sleep_ms carries on by itself.
 */
#include "terminal/system_calls.h"

#include <poll.h>
#include <sys/ioctl.h>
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
        return ::tcsetattr(fd, TCSADRAIN, attributes);
    }
    int window_size(int fd, winsize* size) override { return ::ioctl(fd, TIOCGWINSZ, size); }
    bool is_terminal(int fd) override { return ::isatty(fd) == 1; }
    void sleep_ms(int ms) override {
        // 1500 ms becomes 1 s and 500000000 ns.
        timespec t{ms / 1000, (ms % 1000) * 1000000L};
        // When a signal interrupts it, nanosleep stores the time left in t, so the next round
        // sleeps only the remainder.
        while (::nanosleep(&t, &t) != 0) {
        }
    }
    long long now_ms() override {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
};

}  // namespace

SystemCalls& os_calls() {
    static OsCalls calls;
    return calls;
}

}  // namespace dipcalc
