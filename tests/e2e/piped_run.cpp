/*
 * Runs a program with its three standard streams on pipes and collects what it writes and how it
 * ends. One poll loop feeds the input and drains both outputs together, so a child that stops to
 * write before it has read everything cannot deadlock with the parent. The loop ends once both
 * outputs are closed and the child is reaped, or at the time limit.
 */
#include "piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace dipcalc::e2e {

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec: a child that inherited the write end of its own input would never see
        // that input end.
        if (pipe2(fds, O_CLOEXEC) < 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        read_end = fds[0];
        write_end = fds[1];
    }
};

void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// One step of carrying bytes: false once the pipe is done with.
bool read_into(int& fd, std::string& out) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        out.append(buffer, static_cast<size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    close_fd(fd);
    return false;
}

}  // namespace

PipedRun run_piped(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                   Millis limit) {
    Pipe in, out, err;
    ChildSetup setup;
    setup.program = program;
    setup.args = args;
    setup.environment = session_environment(false);
    setup.stdin_fd = in.read_end;
    setup.stdout_fd = out.write_end;
    setup.stderr_fd = err.write_end;
    pid_t pid = spawn_child(setup);
    // The parent's copies must go: while it holds a write end itself, the outputs never reach end
    // of file.
    close_fd(in.read_end);
    close_fd(out.write_end);
    close_fd(err.write_end);
    make_nonblocking(in.write_end);
    make_nonblocking(out.read_end);
    make_nonblocking(err.read_end);

    PipedRun run;
    std::string pending = input;
    if (pending.empty()) close_fd(in.write_end);
    auto deadline = Clock::now() + limit;
    std::optional<ExitStatus> status;
    while (out.read_end >= 0 || err.read_end >= 0 || !status) {
        if (!status) status = reap_if_ended(pid);
        if (Clock::now() >= deadline) {
            // A status reaped earlier is kept, as when a grandchild still holds an output open;
            // otherwise the caller gets a default ExitStatus.
            if (!status) kill_and_reap(pid);
            if (!status) status = ExitStatus{};
            break;
        }
        pollfd fds[3];
        nfds_t count = 0;
        for (int fd : {out.read_end, err.read_end}) {
            if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
        }
        if (in.write_end >= 0) fds[count++] = pollfd{in.write_end, POLLOUT, 0};
        if (count == 0) {
            usleep(10000);
            continue;
        }
        // The 20 ms timeout brings the loop back to the reaping and the deadline even when no pipe
        // stirs.
        if (poll(fds, count, 20) < 0 && errno != EINTR) throw std::runtime_error("poll failed");
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == out.read_end) {
                read_into(out.read_end, run.output);
            } else if (fds[i].fd == err.read_end) {
                read_into(err.read_end, run.errors);
            } else if (fds[i].fd == in.write_end) {
                ssize_t n = write(in.write_end, pending.data(), pending.size());
                if (n > 0) pending.erase(0, static_cast<size_t>(n));
                // Closing is what tells the child its input has ended; a lasting write error drops
                // the rest.
                if (pending.empty() || (n < 0 && errno != EINTR && errno != EAGAIN)) close_fd(in.write_end);
            }
        }
    }
    close_fd(in.write_end);
    close_fd(out.read_end);
    close_fd(err.read_end);
    run.status = *status;
    return run;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the newline: "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a".
        start = end + 1;
    }
    return lines;
}

}  // namespace dipcalc::e2e
