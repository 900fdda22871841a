// Standard output on a file descriptor: the output channel with the port it
// writes through. A write that must wait for room watches the signal pipe; a
// failure ends the program as a hang-up (a terminal that is gone), as SIGPIPE
// would (a pipe without a reader), with "*Break*" or the termination that
// came during the write, or with "Device I/O error" at the running step.
#pragma once

#include <optional>
#include <string_view>

#include "console/endings.h"
#include "posix/system_calls.h"
#include "posix/terminal_session.h"
#include "terminal/output/output_channel.h"

namespace dipcalc {

class DescriptorPort final : public OutputPort {
public:
    // A failed write is reported at `step_site`, the site of the step being
    // run, which this port only reads.
    DescriptorPort(SystemCalls& sys, int fd, bool is_terminal, const ErrorSite& step_site)
        : sys_(sys), fd_(fd), is_terminal_(is_terminal), step_site_(step_site) {}

    WriteOutcome write(std::string_view bytes, int wait_limit_ms) noexcept override;
    void end_for(WriteOutcome failure) override;
    std::optional<TerminalSize> terminal_size() override;
    int fd() const { return fd_; }

private:
    SystemCalls& sys_;
    int fd_;
    bool is_terminal_;
    const ErrorSite& step_site_;
};

// The channel and its port made together; the terminal session writes
// through it too, so the two never stand out of order.
class DescriptorOutput final : public OutputChannel, public TerminalWriter {
public:
    DescriptorOutput(SystemCalls& sys, int fd, bool is_terminal, const ErrorSite& step_site)
        : OutputChannel(port_), port_(sys, fd, is_terminal, step_site) {}

    int fd() const override { return port_.fd(); }
    void write_now(std::string_view bytes) noexcept override { OutputChannel::write_now(bytes); }

private:
    DescriptorPort port_;
};

// Writes a line of the end (or of a start that failed) on standard error,
// which may be the terminal whose reader stalled: within the ending's bound.
void write_standard_error(SystemCalls& sys, std::string_view text);

}  // namespace dipcalc
