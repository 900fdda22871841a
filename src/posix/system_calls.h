// The operating-system calls the terminal layer makes, behind one seam: a
// test puts a fake in their place that returns EINTR, EIO, end of file or
// short writes, to prove that every caller copes. Each call keeps the POSIX
// contract: -1 with errno set on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "terminal/pause.h"

struct pollfd;
struct termios;
struct winsize;

namespace dipcalc {

enum class ChildState : std::uint8_t { running, exited_well, failed };

class SystemCalls : public Pause {
public:
    virtual ~SystemCalls() = default;
    virtual long read(int fd, void* buffer, std::size_t size) = 0;
    virtual long write(int fd, const void* bytes, std::size_t size) = 0;
    virtual int poll(pollfd* fds, unsigned count, int timeout_ms) = 0;
    virtual int get_attributes(int fd, termios* attributes) = 0;
    virtual int set_attributes(int fd, const termios* attributes) = 0;  // after output drains; typed-ahead input is kept
    virtual int window_size(int fd, winsize* size) = 0;
    virtual bool is_terminal(int fd) = 0;
    // A terminal that went away: it no longer answers as a terminal (EIO),
    // where another descriptor says it is none.
    virtual bool is_hung_up_terminal(int fd) = 0;
    void sleep_ms(int ms) override = 0;
    virtual long long now_ms() = 0;  // a monotonic clock
    // Redirected input: a regular file may be read ahead in blocks, as the
    // unread part can be given back with a seek; a pipe cannot.
    virtual bool is_regular_file(int fd) = 0;
    virtual long bytes_ready(int fd) = 0;  // readable without blocking; -1 when the descriptor cannot tell
    virtual long long seek_by(int fd, long long offset) = 0;  // from the current offset

    // The settings set at once, without waiting for output to drain: the
    // restore of an ending whose reader may have stalled.
    virtual int set_attributes_now(int fd, const termios* attributes) = 0;

    // The printer's job: a pipe (both ends closed on exec), one end made
    // non-blocking, a descriptor closed.
    virtual int open_pipe(int fds[2]) = 0;
    virtual int set_nonblocking(int fd) = 0;
    virtual int close(int fd) = 0;
    // Starts `program`, looked up on PATH, reading `input_fd`, its output
    // and errors discarded, with every signal at its default action and none
    // blocked, in a session of its own. Returns 0 with the child's id, or an errno.
    virtual int spawn_reading(const char* program, int input_fd, int* child) = 0;
    // Whether a child started so has ended, without waiting; an ended child
    // is reaped. A child that is not ours any more counts as failed.
    virtual ChildState child_state(int child) = 0;

    // Whether this process's group is the terminal's foreground (true when
    // the terminal cannot tell: it is not this process's own).
    virtual bool in_foreground(int fd) = 0;
};

// The real calls of this process.
SystemCalls& os_calls();

constexpr int standard_input = 0;
constexpr int standard_output = 1;
constexpr int standard_error = 2;

// Reading and writing a file descriptor with every result classified: a
// caller sees data, end of file or a failure with its errno, never EINTR.
enum class IoStatus : std::uint8_t { ok, end_of_file, failed };

struct IoResult {
    IoStatus status = IoStatus::ok;
    std::size_t count = 0;  // bytes read
    int error = 0;          // errno of a failure
};

// What a read or write that must wait for its descriptor watches beside
// it: the signal pipe, whose news may end the wait, and a time past which
// it gives up (a reader that stalled must not hold an ending for ever).
struct WaitWatch {
    int signal_fd = -1;
    // Asked after EINTR and when the signal pipe has news; reads the pipe
    // (so a wait does not spin on it) and says whether to give up (EINTR).
    bool (*give_up)() = nullptr;
    long long deadline_ms = -1;  // on sys.now_ms(); -1: none. Past it: ETIMEDOUT
    // With a deadline: every write that gets bytes out moves it this far
    // past the moment (-1: it stays), so the limit is a time without progress.
    // Bytes the reader takes from a pipe that has no room yet are progress
    // too: a pipe shows room only once a whole page of it is read, which a
    // slow reader (a printer) may take far longer than the limit to do.
    int quiet_limit_ms = -1;
    // A keyboard read while waiting (-1: none), for the keys that act at
    // once: `keys` is asked before the wait and whenever the keyboard has
    // bytes (`readable`: it reads them first) and says whether a key typed
    // gives the wait up (EINTR), as a break does.
    int keyboard_fd = -1;
    bool (*keys)(bool readable) = nullptr;
};

// One read of at most `size` bytes; EINTR is retried and EAGAIN waits for
// the descriptor, unless the watch gives up (failed with EINTR). A terminal
// that hung up answers EIO, which is a failure like any other.
IoResult read_some(SystemCalls& sys, int fd, char* buffer, std::size_t size, const WaitWatch& watch);
IoResult read_some(SystemCalls& sys, int fd, char* buffer, std::size_t size);

// Writes every byte: short writes continue and EINTR retries, unless
// `give_up` says otherwise (failed with EINTR); EAGAIN waits for room or
// the signal pipe. With a deadline every write first waits for room and
// sends a small piece, so even a descriptor that blocks cannot hold it long.
IoResult write_all(SystemCalls& sys, int fd, std::string_view bytes, const WaitWatch& watch);
IoResult write_all(SystemCalls& sys, int fd, std::string_view bytes, bool (*give_up)() = nullptr);

// Waits until the descriptor can be read (or has hung up); false on failure.
bool wait_readable(SystemCalls& sys, int fd, int timeout_ms);

// What one wait for an input descriptor and the signal pipe saw. A wait
// interrupted by a signal saw nothing: the signal's byte is then in the pipe.
struct Readiness {
    bool failed = false;        // the wait itself failed
    bool input = false;         // bytes, an end or an error: a read tells which
    bool input_closed = false;  // the descriptor is not open
    bool signal = false;        // the signal pipe holds bytes
};

// Waits at most timeout_ms (-1: without a limit) for either descriptor.
Readiness wait_for_input_or_signal(SystemCalls& sys, int input_fd, int signal_fd, int timeout_ms);

struct WindowSize {
    int rows = 0;
    int columns = 0;
};

// The size the terminal on `fd` reports; nothing when it cannot tell, or
// tells a size of zero.
std::optional<WindowSize> window_size_of(SystemCalls& sys, int fd);

}  // namespace dipcalc
