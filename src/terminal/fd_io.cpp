/*
 * Wraps read, write and poll in loops that go on until there is a result worth reporting. A
 * descriptor that would block is waited for with poll and then tried again.
 */
#include "terminal/fd_io.h"

#include <poll.h>

#include <cerrno>

namespace dipcalc {

namespace {

bool wait_for(SystemCalls& sys, int fd, short events, int timeout_ms) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = sys.poll(&p, 1, timeout_ms);
        // 0 means the time ran out, so false covers both that and a failed poll.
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
        const int e = errno;
        if (e == EINTR) continue;
        if (e == EAGAIN || e == EWOULDBLOCK) {
            // Without a time limit poll cannot run out of time, so false means it failed and errno
            // is its own.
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
        // A write of 0 bytes sets no errno, so EIO stands in for it; retrying could loop forever.
        const int e = n == 0 ? EIO : errno;
        if (e == EINTR) {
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

}  // namespace dipcalc
