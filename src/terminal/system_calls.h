// The operating-system calls the terminal layer makes, behind one seam: a
// test puts a fake in their place that returns EINTR, EIO, end of file or
// short writes, to prove that every caller copes. Each call keeps the POSIX
// contract: -1 with errno set on failure.
#pragma once

#include <cstddef>

struct pollfd;
struct termios;
struct winsize;

namespace dipcalc {

class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    virtual long read(int fd, void* buffer, std::size_t size) = 0;
    virtual long write(int fd, const void* bytes, std::size_t size) = 0;
    virtual int poll(pollfd* fds, unsigned count, int timeout_ms) = 0;
    virtual int get_attributes(int fd, termios* attributes) = 0;
    virtual int set_attributes(int fd, const termios* attributes) = 0;  // after output drains; typed-ahead input is kept
    virtual int window_size(int fd, winsize* size) = 0;
    virtual bool is_terminal(int fd) = 0;
    virtual void sleep_ms(int ms) = 0;
    virtual long long now_ms() = 0;  // a monotonic clock
};

// The real calls of this process.
SystemCalls& os_calls();

}  // namespace dipcalc
