// Signals reach the main loop as bytes on a self-pipe: every handler only
// records, and the loop polls the pipe beside the terminal. SIGTERM and
// SIGHUP end the program at the next wait or input check with exit status
// 128 + the signal (a second one while the first is pending ends it at once,
// the terminal restored from the handler). Fatal signals and the other
// signals that terminate by default restore the terminal from the handler
// and are raised again with the default action, so the exit status stays
// truthful. SIGPIPE and SIGXFSZ are ignored: a closed pipe shows as EPIPE,
// a file past its size limit as EFBIG, each a write error like any other.
#pragma once

#include <cstdint>
#include <optional>

#include "posix/system_calls.h"

namespace dipcalc {

// The numbers of the signals the program acts on, for the code outside this
// room, which includes no system header.
namespace signal_number {
extern const int interrupt;      // SIGINT: a break request
extern const int terminate;      // SIGTERM
extern const int hang_up;        // SIGHUP, and the ending of a terminal that is gone
extern const int window_change;  // SIGWINCH
extern const int continued;      // SIGCONT
extern const int terminal_stop;  // SIGTSTP
extern const int broken_pipe;    // SIGPIPE: the ending of a pipe without a reader
extern const int child_ended;    // SIGCHLD: the printer program may have ended
extern const int terminal_input_stop;   // SIGTTIN: the program is in the background
extern const int terminal_output_stop;  // SIGTTOU: the same, for writing and settings
}  // namespace signal_number

struct SignalSet {
    std::uint64_t bits = 0;
    bool has(int signal) const { return (bits >> signal) & 1U; }
    void add(int signal) { bits |= std::uint64_t{1} << signal; }
    bool empty() const { return bits == 0; }
};

class SignalWatch {
public:
    SignalWatch();   // installs the handlers; one watch per process
    ~SignalWatch();  // puts back the handlers found at start
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Why the watch could not be set up (an errno: the pipe could not be
    // made, or a handler not installed), 0 when it watches. Without it the
    // program would not see a break, a resize or a termination: it cannot run.
    int error() const;
    // The pipe's read end, to poll for POLLIN.
    int fd() const;
    // Every signal recorded since the last call, each once.
    SignalSet take();
    // The default action of a stop signal (SIGTSTP, SIGTTIN, SIGTTOU: the
    // process stops); returns after SIGCONT.
    void stop_for_job_control(int signal);
    // Whether the watch has the signal (false for one ignored at start).
    bool watches(int signal) const;
    // While held, the program may touch the terminal from the background.
    void hold_terminal_output_stops(bool hold);
    // Returns once this process is in the terminal's foreground, without
    // touching the terminal: in the background it stops as a read there
    // would (SIGTTIN) until continued. A SIGTERM or SIGHUP meanwhile ends
    // the wait with its number; other signals stay for the next take().
    std::optional<int> wait_for_foreground(SystemCalls& sys, int terminal_fd);
};

// The keyboard that the waits of the writes (and of the printer) read, and
// what its keys give each up for (WaitWatch::keys); -1 and nulls: none.
void read_keys_in_waits(int fd, bool (*for_output)(bool), bool (*for_printer)(bool));

// The watch for a write that must wait for room: the signal pipe, and an
// ending, a break or a stop give up, as do the keys of the keyboard that
// waits read; -1: no deadline.
WaitWatch write_watch(long long deadline_ms = -1);
// As write_watch, but only an ending gives up: a read of the keys, or of
// the redirected input at the end, that blocks although its input was said
// to be ready (another reader took the bytes).
WaitWatch termination_watch(long long deadline_ms);
// Only the deadline ends the wait (the ending's writes, the restore among
// them): the signals that come meanwhile stay for later, and a second
// termination ends the program from its handler.
WaitWatch deadline_watch(long long deadline_ms);
// An ending or a break gives up: a read that blocks although its input was
// said to be ready (another reader took the bytes), a wait for the printer
// (with the keyboard's keys for the printer).
WaitWatch ending_or_break_watch(long long deadline_ms = -1);
// A SIGINT read by a write's wait and not yet taken: a break.
bool interrupt_held();

// Carries out an exit status of 128 + N (a break's is SIGINT's) as the
// death by signal N, once everything else is done: a shell then sees its
// child killed by the signal and stops a loop as it does for any program,
// and `$?` is 128 + N all the same. Returns the status where the signal was
// ignored at the start (it stays ignored) or for any other status.
int end_as_signalled(int exit_status);
// The terminal the program reads its keys from in raw mode, where a typed
// break reaches the program alone: a break ending that no SIGINT asked for
// goes on to the terminal's foreground group, in end_as_signalled.
void read_typed_breaks_from(int terminal_fd);

// SIGTERM or SIGHUP has arrived: long writes stop retrying.
bool termination_pending();
// Ends the program with the pending termination signal (SIGHUP if none).
[[noreturn]] void throw_pending_termination();

}  // namespace dipcalc
