/*
 * Runs a program as a child on a pseudo-terminal and reads its output through pump(), which hands
 * each chunk to take_output() for the log, the grammar, the mode tracker and the emulated screen.
 * Answers from the emulated screen go back to the program, at once or one byte at a time. Typing
 * and waiting are loops around ended() and pump(), so the output keeps being drained meanwhile.
 * Once status_ is set the child has been reaped, and no signal, reply or kill goes to it any more.
 */
#include "soak/soak_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace dipcalc::soak {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it must come straight after the call that failed.
[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

// A reply of 10 bytes takes at least 270 ms from its first byte to its last.
constexpr Millis slow_line_gap{30};

Millis left_until(Clock::time_point deadline) {
    // The cast drops fractions, so 0.9 ms left counts as 0 and the callers stop. Negative values
    // become 0 because poll() would take them as a wait without end.
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    return left.count() < 0 ? Millis{0} : left;
}

winsize window(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    return size;
}

}  // namespace

SoakTerminal::SoakTerminal(const std::string& program, int rows, int cols, Replies replies,
                           const std::vector<std::string>& environment, const std::string* piped_input)
    : replies_(replies), screen_(rows, cols) {
    screen_.answer_kitty_queries(replies == Replies::kitty || replies == Replies::slow_kitty);
    winsize size = window(rows, cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) < 0) fail("openpty");
    // If the program inherited the master, closing it on this side would not hang up the terminal.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // type() needs EAGAIN from a full terminal to know when to read output; a blocking write could
    // wait on a program that is itself blocked writing.
    e2e::make_nonblocking(master_);
    // A terminal with its echo off, as after `stty -echo`: otherwise the
    // terminal's own echo of keys that arrive while the program gives the
    // terminal back (its handover lags behind the write) would be taken for
    // the program's output. Every other setting is as a terminal starts.
    termios start{};
    if (tcgetattr(slave_, &start) < 0) fail("tcgetattr");
    start.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    // The settings are read back, so termios_at_start_ holds what the terminal really took, echo
    // off included.
    if (tcsetattr(slave_, TCSANOW, &start) < 0 || tcgetattr(slave_, &termios_at_start_) < 0) fail("tcsetattr");

    e2e::ChildSetup setup;
    setup.program = program;
    setup.environment = e2e::session_environment(false, environment);
    setup.controlling_terminal = slave_;
    setup.stdin_fd = setup.stdout_fd = setup.stderr_fd = slave_;
    int in_pipe[2] = {-1, -1};
    if (piped_input) {
        // A write end inherited by the program would keep it from ever seeing the end of its own
        // input.
        if (pipe2(in_pipe, O_CLOEXEC) < 0) fail("pipe");
        setup.stdin_fd = in_pipe[0];
        input_pipe_ = in_pipe[1];
        pending_input_ = *piped_input;
    }
    pid_ = e2e::spawn_child(setup);
    if (in_pipe[0] >= 0) close(in_pipe[0]);
    if (input_pipe_ >= 0) {
        // The two pipe ends have separate flags, so the program's end still blocks as usual. Input
        // that does not fit now is sent by later pump() calls.
        e2e::make_nonblocking(input_pipe_);
        feed_piped_input();
    }
}

// As much of the piped input as the pipe takes; closed once all is in.
void SoakTerminal::feed_piped_input() {
    if (input_pipe_ < 0) return;
    // If the pipe takes 65536 of 100000 bytes, 34464 stay pending. Empty input skips the write and
    // closes the pipe at once.
    const ssize_t n = pending_input_.empty() ? 0 : write(input_pipe_, pending_input_.data(), pending_input_.size());
    if (n > 0) pending_input_.erase(0, static_cast<size_t>(n));
    // A full pipe or an interrupted write is tried again on the next call; another error gives up
    // the rest of the input.
    if (pending_input_.empty() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        close(input_pipe_);
        input_pipe_ = -1;
    }
}

SoakTerminal::~SoakTerminal() {
    // A reaped pid may already belong to another process, so it must not be killed.
    if (!status_) e2e::kill_and_reap(pid_);
    for (int fd : {master_, slave_, input_pipe_})
        if (fd >= 0) close(fd);
}

bool SoakTerminal::ended() {
    if (status_) return true;
    // Set before the draining below, so that reading the last output sends no replies. Later calls
    // return early and do not drain again.
    status_ = e2e::reap_if_ended(pid_);
    if (!status_) return false;
    // What it wrote before it ended is still on its way through the
    // terminal, which hands bytes over to this side a moment later.
    if (master_ >= 0)
        while (pump(Millis{50})) {
        }
    return true;
}

bool SoakTerminal::raw_again() {
    const auto deadline = Clock::now() + Millis{300};
    for (;;) {
        const auto now = termios_now();
        // Settings that cannot be read count as raw, which leaves it to the write in type() to
        // meet the trouble.
        if (!now || (now->c_lflag & ICANON) == 0) return true;
        if (ended() || Clock::now() >= deadline) return false;
        pump(Millis{10});
    }
}

bool SoakTerminal::type(std::string_view bytes, Millis limit) {
    auto deadline = Clock::now() + limit;
    while (!bytes.empty()) {
        if (master_ < 0 || ended() || !raw_again()) return false;
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            // The limit is for one stall, not for the whole text: with 5000 ms, a program that
            // takes some bytes every 4 seconds never counts as stuck.
            deadline = Clock::now() + limit;
        } else if (n < 0 && errno == EAGAIN) {
            if (left_until(deadline).count() == 0) {
                input_stuck_ = true;
                return false;
            }
            pump(Millis{10});  // the program reads when it has drawn
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    pump(Millis{0});
    return true;
}

void SoakTerminal::resize(int rows, int cols) {
    if (master_ < 0) return;
    winsize size = window(rows, cols);
    // The emulator changes size before the program hears of it, so the redraw is judged at the new
    // size.
    screen_.resize(rows, cols);
    if (ioctl(master_, TIOCSWINSZ, &size) < 0) fail("TIOCSWINSZ");
    send_signal(SIGWINCH);
}

void SoakTerminal::send_signal(int sig) {
    // ended() comes first because it may reap the child. One that dies just after the check stays
    // a zombie and keeps its pid.
    if (!ended()) kill(pid_, sig);
}

void SoakTerminal::close_terminal() {
    if (master_ < 0) return;
    // Output still unread would be lost with the master.
    while (pump(Millis{0})) {
    }
    close(master_);
    master_ = -1;
}

std::optional<termios> SoakTerminal::termios_now() const {
    termios now{};
    if (tcgetattr(slave_, &now) < 0) return std::nullopt;
    return now;
}

// A slow line: the next byte of the replies once its time has come.
Millis SoakTerminal::send_slow_reply() {
    // The maximum means that no byte is due, so pump() keeps its own timeout.
    if (slow_replies_.empty() || status_) return Millis::max();
    const auto now = Clock::now();
    if (now >= next_slow_byte_) {
        if (write(master_, slow_replies_.data(), 1) == 1) slow_replies_.erase(0, 1);
        // Counted from now, not from the missed time: a call that comes 100 ms late sends one
        // byte, not several. A byte that could not be written stays first in the queue.
        next_slow_byte_ = now + slow_line_gap;
    }
    return slow_replies_.empty() ? Millis::max() : left_until(next_slow_byte_);
}

bool SoakTerminal::pump(Millis timeout) {
    if (master_ < 0) {
        // Sleeping keeps the waiting loops from spinning once the terminal is closed.
        if (timeout.count() > 0) usleep(static_cast<useconds_t>(timeout.count()) * 1000);
        return false;
    }
    feed_piped_input();
    pollfd fd{master_, POLLIN, 0};
    // poll() watches only the master and would not wake when the input pipe has room, hence the
    // short wait while input is pending.
    const Millis wait = input_pipe_ >= 0 ? std::min(timeout, Millis{1}) : timeout;
    // The wait may end early for a slow reply, so false does not mean that the whole timeout
    // passed; callers keep their own deadlines.
    const int ready = poll(&fd, 1, static_cast<int>(std::min(wait, send_slow_reply()).count()));
    if (ready < 0 && errno != EINTR) fail("poll");
    if (ready <= 0 || (fd.revents & POLLIN) == 0) return false;
    char buffer[8192];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    take_output(std::string_view(buffer, static_cast<size_t>(n)));
    return true;
}

void SoakTerminal::take_output(std::string_view bytes) {
    output_.append(bytes);
    grammar_.feed(bytes);
    for (char c : bytes) modes_.feed(c);
    screen_.feed(bytes);
    // Taken after the feed, which is what makes the emulator answer, and taken out even when no
    // reply will be sent.
    const std::string replies = screen_.take_replies();
    if (replies_ == Replies::none || replies.empty() || status_) return;
    if (replies_ == Replies::slow_kitty) {
        slow_replies_ += replies;
        return;
    }
    // Replies are short; a terminal too full to take them is as good as one
    // that does not answer.
    if (write(master_, replies.data(), replies.size()) < 0 && errno != EAGAIN) fail("write a reply");
}

std::string SoakTerminal::cursor_row() { return screen_.row_text(screen_.cursor().row); }

void SoakTerminal::read_for(Millis time) {
    const auto deadline = Clock::now() + time;
    while (!ended()) {
        const Millis left = left_until(deadline);
        if (left.count() == 0) return;
        // Short slices let ended() notice an exit soon.
        pump(std::min(left, Millis{20}));
    }
}

void SoakTerminal::wait_quiet(Millis quiet, Millis limit) {
    const auto deadline = Clock::now() + limit;
    auto last_byte = Clock::now();
    while (!ended()) {
        const auto since = std::chrono::duration_cast<Millis>(Clock::now() - last_byte);
        const Millis left = left_until(deadline);
        if (since >= quiet || left.count() == 0) return;
        // With quiet at 100 ms and the last byte 90 ms ago, this waits at most 10 ms. A byte
        // starts the quiet time afresh, but never moves the deadline.
        if (pump(std::min({quiet - since, left, Millis{20}}))) last_byte = Clock::now();
    }
}

std::optional<ExitStatus> SoakTerminal::wait_exit(Millis limit) {
    const auto deadline = Clock::now() + limit;
    // Checked before the deadline, so a limit of 0 still returns the status of a program that has
    // ended.
    while (!ended()) {
        const Millis left = left_until(deadline);
        if (left.count() == 0) return std::nullopt;
        pump(std::min(left, Millis{20}));
    }
    return status_;
}

}  // namespace dipcalc::soak
