/*
 * Runs a child program on a pseudo-terminal and plays the terminal's side of it. All reading
 * happens in pump(), which polls the master side and the optional pipes; terminal bytes go to the
 * emulator in runs that end where a control sequence ends, and answer() writes the replies back
 * through send_to_program(). The public waits loop over check_ended() and pump() until their
 * condition or their deadline is met. There is no reader thread, so output reaches the screen and
 * the collected strings only while one of these calls is running. Once ended_ is set, no more
 * signals or replies are sent.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace dipcalc::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Call this directly after the failed call, because the message is built from errno as it is at
// that moment.
[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void make_pipe(int fds[2]) {
    // An exec'ed program does not inherit these descriptors themselves. If it kept the write end
    // of its own input pipe, it would never see end of file.
    if (pipe2(fds, O_CLOEXEC) < 0) fail("pipe");
}

// Never negative, because poll() takes a negative timeout as no limit. The cast cuts towards zero,
// so with 0.6 ms left this gives 0 and the callers treat the deadline as passed.
Millis left_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    return left.count() < 0 ? Millis{0} : left;
}

}  // namespace

PtySession::PtySession(const Launch& launch) : launch_(launch), screen_(launch.rows, launch.cols) {
    if (launch.light_theme) screen_.set_default_colours(0x000000, 0xFFFFFF);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(launch.rows);
    size.ws_col = static_cast<unsigned short>(launch.cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) < 0) fail("openpty");
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    make_nonblocking(master_);
    if (tcgetattr(slave_, &termios_at_start_) < 0) fail("tcgetattr");

    ChildSetup setup;
    setup.program = launch.program;
    setup.args = launch.args;
    setup.environment = session_environment(launch.truecolor, launch.extra_environment);
    setup.controlling_terminal = slave_;
    // All three streams start on the terminal. The pipes below replace only standard input or
    // output, so standard error stays on the terminal.
    setup.stdin_fd = setup.stdout_fd = setup.stderr_fd = slave_;
    int in_pipe[2] = {-1, -1};
    int out_pipe[2] = {-1, -1};
    if (launch.input == Stream::pipe) {
        make_pipe(in_pipe);
        setup.stdin_fd = in_pipe[0];
        input_pipe_ = in_pipe[1];
        pending_input_ = launch.input_script;
    }
    if (launch.output == Stream::pipe) {
        make_pipe(out_pipe);
        setup.stdout_fd = out_pipe[1];
        output_pipe_ = out_pipe[0];
    }
    // Written before the child exists, so the bytes go through the line discipline with its
    // initial settings and wait in the input queue of the slave, which is held open here.
    send_to_program(launch.typed_before_start);
    pid_ = spawn_child(setup);
    // Our copies of the child's ends must go. With the write end of the output pipe still open
    // here, read() would never return 0 at the program's end; with the read end of the input pipe
    // open, writing to a program that is gone would not fail with EPIPE.
    if (in_pipe[0] >= 0) close(in_pipe[0]);
    if (out_pipe[1] >= 0) close(out_pipe[1]);
    if (input_pipe_ >= 0) {
        // The two ends of a pipe have separate status flags, so the program's own end stays
        // blocking.
        make_nonblocking(input_pipe_);
        if (pending_input_.empty()) {
            close(input_pipe_);
            input_pipe_ = -1;
        }
    }
    if (output_pipe_ >= 0) make_nonblocking(output_pipe_);
}

PtySession::~PtySession() {
    // A child that ended was already reaped by check_ended() or wait_exit(), and its pid may
    // belong to another process by now.
    if (!ended_) kill_and_reap(pid_);
    for (int fd : {master_, slave_, input_pipe_, output_pipe_}) {
        if (fd >= 0) close(fd);
    }
}

void PtySession::type(std::string_view bytes) { send_to_program(bytes); }

// The deadline starts afresh after each successful write, so wait_limit bounds the time without
// progress and not the whole transfer. pump() may lead back into this method through answer().
void PtySession::send_to_program(std::string_view bytes) {
    auto deadline = Clock::now() + wait_limit;
    while (!bytes.empty()) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            deadline = Clock::now() + wait_limit;
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            fail("write to the terminal");
        } else if (n < 0 && errno == EAGAIN) {
            if (Clock::now() >= deadline) throw std::runtime_error("the program stopped reading its terminal");
            // Write again as soon as the program has read; take what it writes meanwhile.
            pollfd p{master_, POLLIN | POLLOUT, 0};
            // Reading here prevents a deadlock: a program blocked on writing to a full terminal
            // would never get round to reading its input. The 10 ms timeout brings the loop back
            // to the deadline check.
            if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) pump(Millis{0});
        }
    }
}

void PtySession::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // Output still unread at this point is fed to the emulator at the new size, even if the
    // program wrote it for the old one.
    screen_.resize(rows, cols);
    if (ioctl(master_, TIOCSWINSZ, &size) < 0) fail("TIOCSWINSZ");
    if (!ended_) kill(pid_, SIGWINCH);
}

void PtySession::send_signal(int sig) {
    if (!ended_) kill(pid_, sig);
}

void PtySession::hang_up() {
    // Unread output is lost once the master is closed, so it is collected first.
    drain();
    close(master_);
    close(slave_);
    // poll() skips negative descriptors, so a later pump() can still serve the pipes or just wait
    // out its timeout.
    master_ = slave_ = -1;
}

// Works after the program has ended, because slave_ is kept open here. After hang_up() it throws.
termios PtySession::termios_now() const {
    termios now{};
    if (tcgetattr(slave_, &now) < 0) fail("tcgetattr");
    return now;
}

bool PtySession::screen_contains(std::string_view text) const {
    for (int row = 1; row <= screen_.rows(); ++row) {
        // Each row is searched by itself, so a text that wraps onto the next row is not found.
        if (screen_.row_text(row).find(text) != std::string::npos) return true;
    }
    return false;
}

void PtySession::check_ended() {
    if (ended_) return;
    if (auto status = reap_if_ended(pid_)) {
        // Set before drain(), so that queries in the program's last output get no reply: nobody is
        // left to read it.
        ended_ = true;
        status_ = *status;
        drain();
    }
}

// What the program wrote before it ended is still in the pty and the pipe.
void PtySession::drain() {
    while (pump(Millis{0})) {
    }
}

// Does one poll and at most one read of 4096 bytes per stream, so a larger backlog takes several
// calls. Feeding the input script does not count towards the result.
bool PtySession::pump(Millis timeout) {
    pollfd fds[3];
    nfds_t count = 0;
    fds[count++] = pollfd{master_, POLLIN, 0};
    // The slots depend on which pipes are open: with both, output is 1 and input 2; with the input
    // pipe alone, input is 1. A slot of -1 means the stream is not polled.
    int output_slot = -1;
    int input_slot = -1;
    if (output_pipe_ >= 0) {
        output_slot = static_cast<int>(count);
        fds[count++] = pollfd{output_pipe_, POLLIN, 0};
    }
    if (input_pipe_ >= 0) {
        input_slot = static_cast<int>(count);
        fds[count++] = pollfd{input_pipe_, POLLOUT, 0};
    }
    int ready = poll(fds, count, static_cast<int>(timeout.count()));
    if (ready < 0 && errno == EINTR) return false;
    if (ready < 0) fail("poll");

    bool got = false;
    char buffer[4096];
    if (fds[0].revents & POLLIN) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            take_terminal_bytes(std::string_view(buffer, static_cast<size_t>(n)));
            got = true;
        }
    }
    // When the writer is gone and the pipe is empty, poll() may report POLLHUP alone. The read
    // that returns 0 then closes our end; left open, it would make every later poll() return at
    // once.
    if (output_slot >= 0 && (fds[output_slot].revents & (POLLIN | POLLHUP))) {
        ssize_t n = read(output_pipe_, buffer, sizeof buffer);
        if (n > 0) {
            piped_output_.append(buffer, static_cast<size_t>(n));
            got = true;
        } else if (n == 0) {
            close(output_pipe_);
            output_pipe_ = -1;
        }
    }
    // The pipe takes as much as it has room for, and the rest stays in pending_input_ for the next
    // call. Closing after the last byte gives the program its end of file; EPIPE means it closed
    // its input early, and the remaining script is dropped.
    if (input_slot >= 0 && (fds[input_slot].revents & (POLLOUT | POLLERR | POLLHUP))) {
        ssize_t n = write(input_pipe_, pending_input_.data(), pending_input_.size());
        if (n > 0) pending_input_.erase(0, static_cast<size_t>(n));
        if (pending_input_.empty() || (n < 0 && errno == EPIPE)) {
            close(input_pipe_);
            input_pipe_ = -1;
        }
    }
    return got;
}

// For the bytes x ESC [ c y, the sequence ends at index 3: the screen gets the first four bytes,
// the query is answered, and y follows as the tail. A sequence split between two reads is fed in
// two parts and answered when its last byte comes.
void PtySession::take_terminal_bytes(std::string_view bytes) {
    terminal_output_.append(bytes);
    size_t run_start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (!modes_.feed(bytes[i])) continue;
        // The emulator sees everything up to the end of the sequence before
        // anyone answers it, so replies come in the order a terminal sends them.
        screen_.feed(bytes.substr(run_start, i + 1 - run_start));
        run_start = i + 1;
        answer(modes_.last());
    }
    screen_.feed(bytes.substr(run_start));
    // Picks up replies the emulator queued for the tail; the empty sequence stands for no
    // particular query.
    answer(ControlSequence{});
}

void PtySession::answer(const ControlSequence& sequence) {
    // Taken out even when replies are off, so that they are dropped and do not pile up.
    std::string replies = screen_.take_replies();
    if (launch_.replies == Replies::none) return;
    // Replaces the emulator's reply, while the kitty report below is appended. With flags 5 that
    // report is ESC [ ? 5 u.
    if (launch_.attributes_answer && TerminalModes::is_attributes_query(sequence)) replies = *launch_.attributes_answer;
    if (launch_.replies == Replies::kitty && TerminalModes::is_kitty_query(sequence)) {
        replies += "\x1b[?" + std::to_string(modes_.kitty_flags()) + "u";
    }
    if (!replies.empty() && !ended_) send_to_program(replies);
}

bool PtySession::wait_quiet(Millis quiet, Millis limit) {
    auto deadline = Clock::now() + limit;
    // The quiet time counts from the call, so a program that is already idle still costs the full
    // `quiet`.
    auto last_byte = Clock::now();
    for (;;) {
        check_ended();
        if (ended_) return true;
        auto since = std::chrono::duration_cast<Millis>(Clock::now() - last_byte);
        if (since >= quiet) return true;
        Millis left = left_until(deadline);
        if (left.count() == 0) return false;
        // The end of the child does not wake poll(), because slave_ is still open here. The 20 ms
        // slices are what let check_ended() notice it soon.
        Millis slice = std::min({quiet - since, left, Millis{20}});
        if (pump(slice)) last_byte = Clock::now();
    }
}

bool PtySession::settle(Millis limit) {
    auto deadline = Clock::now() + limit;
    // Only bytes pumped from here on count as new. Output that is written but still unread in the
    // pty counts too.
    size_t seen = terminal_output_.size() + piped_output_.size();
    while (terminal_output_.size() + piped_output_.size() == seen) {
        check_ended();
        if (ended_) return true;
        Millis left = left_until(deadline);
        if (left.count() == 0) return false;
        pump(std::min(left, Millis{20}));
    }
    // The extra quiet_time lets output that came just before the deadline still be followed by a
    // full quiet period: with 30 ms left the limit is 180 ms. The whole call can therefore last up
    // to limit plus quiet_time.
    return wait_quiet(quiet_time, left_until(deadline) + quiet_time);
}

bool PtySession::wait_for_text(std::string_view text, Millis limit) {
    auto deadline = Clock::now() + limit;
    while (!screen_contains(text)) {
        check_ended();
        // check_ended() has just drained the last output, which may contain the text.
        if (ended_) return screen_contains(text);
        Millis left = left_until(deadline);
        if (left.count() == 0) return false;
        pump(std::min(left, Millis{20}));
    }
    // The text is not looked for again after the quiet period, so a true result does not promise
    // that it is still on the screen.
    return wait_quiet(quiet_time, left_until(deadline) + quiet_time);
}

ExitStatus PtySession::wait_exit(Millis limit) {
    auto deadline = Clock::now() + limit;
    for (;;) {
        check_ended();
        if (ended_) return status_;
        Millis left = left_until(deadline);
        if (left.count() == 0) {
            kill_and_reap(pid_);
            ended_ = true;
            // The status of the killed child is not kept; the default value tells the caller that
            // the limit passed. Later calls return the same value, since ended_ is set.
            status_ = ExitStatus{};
            drain();
            return status_;
        }
        pump(std::min(left, Millis{20}));
    }
}

namespace {

struct FlagName {
    tcflag_t bit;
    const char* name;
};

const FlagName input_flags[] = {{BRKINT, "BRKINT"}, {ICRNL, "ICRNL"}, {INPCK, "INPCK"}, {ISTRIP, "ISTRIP"},
                                {IXON, "IXON"},     {IXOFF, "IXOFF"}, {IXANY, "IXANY"}, {IGNCR, "IGNCR"},
                                {INLCR, "INLCR"},   {IUTF8, "IUTF8"}, {IMAXBEL, "IMAXBEL"}};
const FlagName output_flags[] = {{OPOST, "OPOST"}, {ONLCR, "ONLCR"}, {OCRNL, "OCRNL"}};
const FlagName control_flags[] = {{CS8, "CS8"}, {PARENB, "PARENB"}, {CREAD, "CREAD"}, {HUPCL, "HUPCL"}};
const FlagName local_flags[] = {{ECHO, "ECHO"},     {ECHOE, "ECHOE"},   {ECHOK, "ECHOK"},   {ECHONL, "ECHONL"},
                                {ICANON, "ICANON"}, {ISIG, "ISIG"},     {IEXTEN, "IEXTEN"}, {TOSTOP, "TOSTOP"},
                                {ECHOCTL, "ECHOCTL"}, {ECHOKE, "ECHOKE"}, {NOFLSH, "NOFLSH"}};

template <size_t N>
void describe_flags(std::string& out, const char* field, tcflag_t before, tcflag_t after,
                    const FlagName (&names)[N]) {
    if (before == after) return;
    char line[96];
    // The raw octal values are printed as well, so a change in a bit that the tables do not name
    // still shows.
    std::snprintf(line, sizeof line, "%s: %#o before, %#o after;", field, unsigned(before), unsigned(after));
    out += line;
    for (const FlagName& f : names) {
        // Compares masked values because CS8 covers two bits. On Linux, going from CS8 (060) to
        // CS7 (040) leaves one of them set, yet the masked values differ and the result is "CS8
        // now off".
        if ((before & f.bit) != (after & f.bit)) {
            out += std::string(" ") + f.name + ((after & f.bit) == f.bit ? " now on" : " now off");
        }
    }
    out += "\n";
}

}  // namespace

std::string termios_difference(const termios& before, const termios& after) {
    std::string out;
    describe_flags(out, "c_iflag", before.c_iflag, after.c_iflag, input_flags);
    describe_flags(out, "c_oflag", before.c_oflag, after.c_oflag, output_flags);
    describe_flags(out, "c_cflag", before.c_cflag, after.c_cflag, control_flags);
    describe_flags(out, "c_lflag", before.c_lflag, after.c_lflag, local_flags);
    for (int i = 0; i < NCCS; ++i) {
        if (before.c_cc[i] != after.c_cc[i]) {
            out += "c_cc[" + std::to_string(i) + "]: " + std::to_string(before.c_cc[i]) + " before, " +
                   std::to_string(after.c_cc[i]) + " after\n";
        }
    }
    if (cfgetispeed(&before) != cfgetispeed(&after) || cfgetospeed(&before) != cfgetospeed(&after)) {
        out += "line speed changed\n";
    }
    return out;
}

}  // namespace dipcalc::e2e
