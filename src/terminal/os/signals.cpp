#include "terminal/os/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/endings.h"
#include "terminal/os/terminal_session.h"

namespace dipcalc {

namespace signal_number {
const int interrupt = SIGINT;
const int terminate = SIGTERM;
const int hang_up = SIGHUP;
const int window_change = SIGWINCH;
const int continued = SIGCONT;
const int terminal_stop = SIGTSTP;
const int broken_pipe = SIGPIPE;
}  // namespace signal_number

namespace {

int pipe_read = -1;
int pipe_write = -1;
volatile std::sig_atomic_t pending_termination = 0;
// Set with every byte written to the pipe: the break poll asks before every
// step, and most of the time nothing came, so it need not read the pipe.
volatile std::sig_atomic_t signal_arrived = 0;

// Recorded for the main loop.
constexpr int watched[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGTSTP};
// Restore the terminal, then die of the signal as if no handler existed.
constexpr int deadly[] = {SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGQUIT, SIGTRAP,
                          SIGSYS,  SIGXCPU, SIGXFSZ,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                          SIGPROF};

// The signals a user or a shell sends to end or stop a program; the faults
// are the program's own and are always caught.
bool keeps_ignored(int signal) {
    switch (signal) {
        case SIGSEGV: case SIGBUS: case SIGFPE: case SIGILL: case SIGABRT: case SIGTRAP: case SIGSYS:
        case SIGWINCH: case SIGCONT: case SIGPIPE: return false;
        default: return true;
    }
}

struct sigaction saved_watched[sizeof watched / sizeof *watched];
struct sigaction saved_deadly[sizeof deadly / sizeof *deadly];
struct sigaction saved_pipe;

[[noreturn]] void die_of(int signal) {
    emergency_restore_terminal();
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void record(int signal) {
    const int saved_errno = errno;
    if (signal == SIGTERM || signal == SIGHUP) {
        if (pending_termination != 0) die_of(signal);
        pending_termination = signal;
    }
    signal_arrived = 1;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = write(pipe_write, &byte, 1);
    errno = saved_errno;
}

void deadly_handler(int signal) { die_of(signal); }

void install(int signal, void (*handler)(int), int flags, struct sigaction* saved) {
    struct sigaction action{};
    // A signal the program was started with ignored (nohup, a script's
    // background job) stays ignored, as the shell's convention has it.
    if (sigaction(signal, nullptr, saved) == 0 && saved->sa_handler == SIG_IGN && keeps_ignored(signal)) return;
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;  // no SA_RESTART: a blocked call returns EINTR to its loop
    sigaction(signal, &action, saved);
}

}  // namespace

SignalWatch::SignalWatch() {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        pipe_read = fds[0];
        pipe_write = fds[1];
    }
    pending_termination = 0;
    signal_arrived = 0;
    for (std::size_t i = 0; i < sizeof watched / sizeof *watched; ++i)
        install(watched[i], record, 0, &saved_watched[i]);
    for (std::size_t i = 0; i < sizeof deadly / sizeof *deadly; ++i)
        install(deadly[i], deadly_handler, SA_NODEFER | SA_RESETHAND, &saved_deadly[i]);
    install(SIGPIPE, SIG_IGN, 0, &saved_pipe);
}

SignalWatch::~SignalWatch() {
    for (std::size_t i = 0; i < sizeof watched / sizeof *watched; ++i)
        sigaction(watched[i], &saved_watched[i], nullptr);
    for (std::size_t i = 0; i < sizeof deadly / sizeof *deadly; ++i)
        sigaction(deadly[i], &saved_deadly[i], nullptr);
    sigaction(SIGPIPE, &saved_pipe, nullptr);
    if (pipe_read >= 0) close(pipe_read);
    if (pipe_write >= 0) close(pipe_write);
    pipe_read = pipe_write = -1;
}

int SignalWatch::fd() const { return pipe_read; }

SignalSet SignalWatch::take() {
    SignalSet seen;
    unsigned char bytes[64];
    // Cleared before the pipe is read: a signal after the read sets it again.
    const bool arrived = signal_arrived != 0;
    signal_arrived = 0;
    for (; arrived;) {
        const ssize_t n = read(pipe_read, bytes, sizeof bytes);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i)
                if (bytes[i] < 64) seen.add(bytes[i]);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    if (pending_termination != 0) seen.add(pending_termination);
    return seen;
}

void SignalWatch::stop_for_job_control() {
    struct sigaction ours{};
    install(SIGTSTP, SIG_DFL, 0, &ours);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
}

bool termination_pending() { return pending_termination != 0; }

void throw_pending_termination() {
    end_by_signal(pending_termination != 0 ? static_cast<int>(pending_termination) : SIGHUP);
}

}  // namespace dipcalc
