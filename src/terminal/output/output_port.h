// The interface through which the output channel reaches the host's
// standard output: one write that waits a bounded time for room, the ending
// a failed write brings in this host, and the size of the terminal shown on.
// Each host implements it: on a file descriptor, on a Windows handle.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "terminal/output/terminal_size.h"

namespace dipcalc {

// What one write came to.
enum class WriteOutcome : std::uint8_t {
    written,      // every byte
    given_up,     // a signal came first (a break, a stop, an ending): the channel stays whole
    timed_out,    // the reader took nothing before the wait limit ran out
    reader_gone,  // a pipe without a reader
    failed,       // any other failure: a terminal that is gone, a full disk
};

class OutputPort {
public:
    // Writes every byte of `bytes`, waiting at most `wait_limit_ms` for room
    // (-1: without a limit); never throws.
    virtual WriteOutcome write(std::string_view bytes, int wait_limit_ms) noexcept = 0;
    // A failure the next flush reports: ends the program as this host ends
    // for it (a hang-up, a broken pipe, a break or a termination that came
    // during the write, "Device I/O error"), or returns when the program
    // goes on (a stop for the terminal: the redraw after it draws everything).
    virtual void end_for(WriteOutcome failure) = 0;
    // The size the terminal reports; nothing when it cannot tell.
    virtual std::optional<TerminalSize> terminal_size() = 0;

protected:
    ~OutputPort() = default;
};

}  // namespace dipcalc
