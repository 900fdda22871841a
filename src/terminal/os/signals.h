// Signals reach the main loop as bytes on a self-pipe: every handler only
// records, and the loop polls the pipe beside the terminal. SIGTERM and
// SIGHUP end the program at the next wait or input check with exit status
// 128 + the signal (a second one while the first is pending ends it at once,
// the terminal restored from the handler). Fatal signals and the other
// signals that terminate by default restore the terminal from the handler
// and are raised again with the default action, so the exit status stays
// truthful. SIGPIPE is ignored: a closed pipe shows as EPIPE.
#pragma once

#include <cstdint>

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

    // The pipe's read end, to poll for POLLIN.
    int fd() const;
    // Every signal recorded since the last call, each once.
    SignalSet take();
    // The default action of SIGTSTP (the process stops); returns after SIGCONT.
    void stop_for_job_control();
};

// SIGTERM or SIGHUP has arrived: long writes stop retrying.
bool termination_pending();
// Ends the program with the pending termination signal (SIGHUP if none).
[[noreturn]] void throw_pending_termination();

}  // namespace dipcalc
