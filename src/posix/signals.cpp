#include "posix/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/endings.h"
#include "posix/terminal_session.h"

namespace dipcalc {

namespace signal_number {
const int interrupt = SIGINT;
const int terminate = SIGTERM;
const int hang_up = SIGHUP;
const int window_change = SIGWINCH;
const int continued = SIGCONT;
const int terminal_stop = SIGTSTP;
const int broken_pipe = SIGPIPE;
const int child_ended = SIGCHLD;
const int terminal_input_stop = SIGTTIN;
const int terminal_output_stop = SIGTTOU;
}  // namespace signal_number

namespace {

int pipe_read = -1;
int pipe_write = -1;
volatile std::sig_atomic_t pending_termination = 0;
// Set with every byte written to the pipe: the break poll asks before every
// step, and most of the time nothing came, so it need not read the pipe.
volatile std::sig_atomic_t signal_arrived = 0;
// A SIGINT came: a break ending was asked for by a signal, not typed.
volatile std::sig_atomic_t interrupt_signalled = 0;
int typed_break_terminal = -1;
// Read from the pipe by a wait inside a write and not yet taken by the
// device: the main flow alone reads and clears it.
SignalSet held;

// Recorded for the main loop.
constexpr int watched[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD};
// Restore the terminal, then die of the signal as if no handler existed:
// every signal whose default action ends the process and that is not one of
// the others here, the real-time ones (those the C library leaves to
// programs) included.
constexpr int deadly[] = {SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT,   SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU,
                          SIGUSR1, SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF, SIGSTKFLT, SIGIO, SIGPWR};
// Ignored: a write to a pipe without a reader fails with EPIPE, one past
// the file-size limit with EFBIG, and each is a write error like any other.
constexpr int write_failures[] = {SIGPIPE, SIGXFSZ};

// The signals a user or a shell sends to end or stop a program; the faults
// are the program's own and are always caught.
bool keeps_ignored(int signal) {
    switch (signal) {
        case SIGSEGV: case SIGBUS: case SIGFPE: case SIGILL: case SIGABRT: case SIGTRAP: case SIGSYS:
        case SIGWINCH: case SIGCONT: case SIGPIPE:
        case SIGCHLD: return false;  // the printer's end must be seen, and its child reaped
        default: return true;
    }
}

struct sigaction saved_watched[sizeof watched / sizeof *watched];
struct sigaction saved_deadly[sizeof deadly / sizeof *deadly];
struct sigaction saved_real_time[NSIG];  // by signal number

// Calls `act` with each real-time signal a program may use.
template <class Act>
void for_each_real_time_signal(Act act) {
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < NSIG; ++signal) act(signal);
}
struct sigaction saved_write_failures[sizeof write_failures / sizeof *write_failures];

// Async-signal-safe: also the fatal signals' way out.
void raise_with_default_action(int signal) {
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
}

[[noreturn]] void die_of(int signal) {
    emergency_restore_terminal();
    raise_with_default_action(signal);
    _exit(128 + signal);
}

void record(int signal) {
    const int saved_errno = errno;
    if (signal == SIGTERM || signal == SIGHUP) {
        if (pending_termination != 0) die_of(signal);
        pending_termination = signal;
    }
    if (signal == SIGINT) interrupt_signalled = 1;
    signal_arrived = 1;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = write(pipe_write, &byte, 1);
    errno = saved_errno;
}

void deadly_handler(int signal) { die_of(signal); }

// Moves what the pipe holds into `held`.
void drain_pipe() {
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = read(pipe_read, bytes, sizeof bytes);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i)
                if (bytes[i] < 64) held.add(bytes[i]);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
}

// A write waiting for room gives up for an ending (SIGTERM, SIGHUP), a
// break (SIGINT), a stop for the terminal (the program is in the
// background: the write would only be refused again) or a stop asked for
// (SIGTSTP: the stop gives the terminal back within a bound of its own).
bool writes_give_up() {
    drain_pipe();
    if (!held.empty()) signal_arrived = 1;
    return pending_termination != 0 || held.has(SIGINT) || held.has(SIGTSTP) || held.has(SIGTTIN) ||
           held.has(SIGTTOU);
}

// The first failure of setting up the watch (errno), 0 while there is none.
int watch_error = 0;

void note_failure() {
    if (watch_error == 0) watch_error = errno;
}

void install(int signal, void (*handler)(int), int flags, struct sigaction* saved) {
    struct sigaction action{};
    // A signal the program was started with ignored (nohup, a script's
    // background job) stays ignored, as the shell's convention has it.
    if (sigaction(signal, nullptr, saved) == 0 && saved->sa_handler == SIG_IGN && keeps_ignored(signal)) return;
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;  // no SA_RESTART: a blocked call returns EINTR to its loop
    if (sigaction(signal, &action, saved) != 0) note_failure();
}

}  // namespace

SignalWatch::SignalWatch() {
    watch_error = 0;
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        pipe_read = fds[0];
        pipe_write = fds[1];
    } else {
        note_failure();
    }
    pending_termination = 0;
    signal_arrived = 0;
    interrupt_signalled = 0;
    held = {};
    for (std::size_t i = 0; i < sizeof watched / sizeof *watched; ++i)
        install(watched[i], record, SA_NOCLDSTOP, &saved_watched[i]);
    for (std::size_t i = 0; i < sizeof deadly / sizeof *deadly; ++i)
        install(deadly[i], deadly_handler, SA_NODEFER | SA_RESETHAND, &saved_deadly[i]);
    for_each_real_time_signal(
        [](int signal) { install(signal, deadly_handler, SA_NODEFER | SA_RESETHAND, &saved_real_time[signal]); });
    for (std::size_t i = 0; i < sizeof write_failures / sizeof *write_failures; ++i)
        install(write_failures[i], SIG_IGN, 0, &saved_write_failures[i]);
}

SignalWatch::~SignalWatch() {
    for (std::size_t i = 0; i < sizeof watched / sizeof *watched; ++i)
        sigaction(watched[i], &saved_watched[i], nullptr);
    for (std::size_t i = 0; i < sizeof deadly / sizeof *deadly; ++i)
        sigaction(deadly[i], &saved_deadly[i], nullptr);
    for_each_real_time_signal([](int signal) { sigaction(signal, &saved_real_time[signal], nullptr); });
    for (std::size_t i = 0; i < sizeof write_failures / sizeof *write_failures; ++i)
        sigaction(write_failures[i], &saved_write_failures[i], nullptr);
    if (pipe_read >= 0) close(pipe_read);
    if (pipe_write >= 0) close(pipe_write);
    pipe_read = pipe_write = -1;
}

int SignalWatch::fd() const { return pipe_read; }

int SignalWatch::error() const { return watch_error; }

SignalSet SignalWatch::take() {
    // Cleared before the pipe is read: a signal after the read sets it again.
    const bool arrived = signal_arrived != 0;
    signal_arrived = 0;
    if (arrived) drain_pipe();
    SignalSet seen = held;
    held = {};
    if (pending_termination != 0) seen.add(pending_termination);
    return seen;
}

bool SignalWatch::watches(int signal) const {
    struct sigaction now{};
    return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == record;
}

void SignalWatch::stop_for_job_control(int signal) {
    struct sigaction ours{};
    install(signal, SIG_DFL, 0, &ours);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);  // stops here until SIGCONT
    sigaction(signal, &ours, nullptr);
}

std::optional<int> SignalWatch::wait_for_foreground(SystemCalls& sys, int terminal_fd) {
    // Without a stop (SIGTTIN ignored, or a group no shell watches any more,
    // whose stops the system discards) the program looks again now and then.
    constexpr int look_again_ms = 200;
    while (!sys.in_foreground(terminal_fd)) {
        if (watches(SIGTTIN)) stop_for_job_control(SIGTTIN);  // as a read from the background stops a program
        if (!sys.in_foreground(terminal_fd)) {
            pollfd news{pipe_read, POLLIN, 0};
            sys.poll(&news, 1, look_again_ms);
        }
        // The other signals stay for whoever takes them next.
        drain_pipe();
        if (!held.empty()) signal_arrived = 1;
        if (pending_termination != 0) return static_cast<int>(pending_termination);
    }
    return std::nullopt;
}

void SignalWatch::hold_terminal_output_stops(bool hold) {
    // A blocked SIGTTOU lets a program in the background set the terminal
    // and write to it: giving the terminal back must not stop half-way.
    static sigset_t before;
    if (!hold) {
        sigprocmask(SIG_SETMASK, &before, nullptr);  // as it was, also when it came blocked
        return;
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTTOU);
    sigprocmask(SIG_BLOCK, &set, &before);
}

bool termination_pending() { return pending_termination != 0; }

bool interrupt_held() { return held.has(SIGINT); }

namespace {

// The keyboard the waits read, and what its keys give a wait up for.
int keyboard_fd = -1;
bool (*keys_give_up_output)(bool) = nullptr;
bool (*keys_give_up_printer)(bool) = nullptr;

WaitWatch with_keyboard(WaitWatch watch, bool (*keys)(bool)) {
    watch.keyboard_fd = keys ? keyboard_fd : -1;
    watch.keys = keys;
    return watch;
}

}  // namespace

void read_keys_in_waits(int fd, bool (*for_output)(bool), bool (*for_printer)(bool)) {
    keyboard_fd = fd;
    keys_give_up_output = for_output;
    keys_give_up_printer = for_printer;
}

WaitWatch write_watch(long long deadline_ms) {
    return with_keyboard({pipe_read, writes_give_up, deadline_ms}, keys_give_up_output);
}

WaitWatch termination_watch(long long deadline_ms) {
    return {pipe_read, [] { return writes_give_up() && pending_termination != 0; }, deadline_ms};
}

WaitWatch deadline_watch(long long deadline_ms) {
    return {pipe_read, [] {
                writes_give_up();  // reads the pipe, so the wait does not spin on it
                return false;
            },
            deadline_ms};
}

WaitWatch ending_or_break_watch(long long deadline_ms) {
    return with_keyboard(
        {pipe_read, [] { return writes_give_up() && (pending_termination != 0 || held.has(SIGINT)); }, deadline_ms},
        keys_give_up_printer);
}

void read_typed_breaks_from(int terminal_fd) { typed_break_terminal = terminal_fd; }

int end_as_signalled(int exit_status) {
    const int signal = exit_status - 128;
    if (signal != SIGINT && signal != SIGTERM && signal != SIGHUP && signal != SIGPIPE) return exit_status;
    // A break typed in raw mode reached this program alone: with the terminal
    // given back it goes to the terminal's foreground group, as the terminal
    // would have sent it, so a shell running the program (a loop, a script)
    // or the rest of its pipeline stops too; the program dies of it there.
    // A group that became the foreground since (this program is not in it)
    // was not there when the break was typed, and is not sent it.
    if (signal == SIGINT && typed_break_terminal >= 0 && interrupt_signalled == 0) {
        const pid_t foreground = tcgetpgrp(typed_break_terminal);
        if (foreground > 0 && foreground == getpgrp()) kill(-foreground, SIGINT);
    }
    // The watch is gone by now: the action is the one found at the start.
    struct sigaction now{};
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return exit_status;
    raise_with_default_action(signal);
    return exit_status;
}

void throw_pending_termination() {
    end_by_signal(pending_termination != 0 ? static_cast<int>(pending_termination) : SIGHUP);
}

}  // namespace dipcalc
