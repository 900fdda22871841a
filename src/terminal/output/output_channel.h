// Standard output as the program writes it: bytes gather in one buffer and go
// out in as few writes as possible. A write that fails ends the program once,
// at the next flush (also when it was a write of the terminal session); after
// that the channel drops what it is given, so an ending can still try to say
// goodbye without failing again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/endings.h"
#include "posix/system_calls.h"
#include "posix/terminal_session.h"

namespace dipcalc {

class OutputChannel final : public TerminalWriter {
public:
    // A failed write is reported at `step_site`, the step being run.
    OutputChannel(SystemCalls& sys, int fd, bool is_terminal, const ErrorSite& step_site)
        : sys_(sys), fd_(fd), is_terminal_(is_terminal), step_site_(step_site) {}

    void append(std::string_view bytes) { if (!broken_) pending_ += bytes; }
    std::string& pending() { return pending_; }

    // Sends what is buffered. A terminal that is gone ends the program as a
    // hang-up does, a pipe without a reader as SIGPIPE would, any other
    // failure with "Device I/O error". A reader that stalls is waited for
    // with the signal pipe watched: SIGTERM or SIGHUP ends the program, a
    // break gives up the write and ends it with "*Break*".
    void flush();
    // For the restore path: sends what it can and never throws.
    void flush_quietly() noexcept;

    // From here on (the ending) a write waits at most this long for room;
    // after one that timed out, the rest goes out only if it fits at once.
    void limit_waits(int ms) { wait_limit_ms_ = ms; }

    bool broken() const { return broken_; }
    int fd() const override { return fd_; }
    // The terminal session's sequences: after what is buffered, whatever
    // became of it, so a broken channel can still give the terminal back.
    IoResult write_now(std::string_view bytes) noexcept override;

private:
    // Writes what is buffered, or drops it on a broken channel.
    IoResult send() noexcept;
    // What a failed write does to the channel.
    void take_failure(const IoResult& r) noexcept;
    long long deadline();

    SystemCalls& sys_;
    int fd_;
    bool is_terminal_;
    const ErrorSite& step_site_;
    bool broken_ = false;
    int wait_limit_ms_ = -1;
    std::optional<IoResult> unreported_;  // a failure outside flush, for the next flush to report
    std::string pending_;
};

}  // namespace dipcalc
