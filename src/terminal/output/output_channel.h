// Standard output as the program writes it: bytes gather in one buffer and go
// out in as few writes as possible, through the host's output port. A write
// that fails ends the program once, at the next flush (also when it was a
// write of the terminal session), as the host ends for it; after that the
// channel drops what it is given, so an ending can still try to say goodbye
// without failing again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/output/output_port.h"

namespace dipcalc {

class OutputChannel {
public:
    explicit OutputChannel(OutputPort& port) : port_(port) {}

    void append(std::string_view bytes) { if (!broken_) buffer_ += bytes; }
    // The buffer the renderer and the transcript write into; flush sends it.
    std::string& write_buffer() { return buffer_; }

    // Sends what is buffered. A failure ends the program through the port;
    // a write given up for a stop for the terminal returns, as does one that
    // timed out in the ending.
    void flush();
    // For the restore path: sends what it can and never throws.
    void flush_quietly() noexcept;

    // From here on (the ending) a write waits at most this long for room;
    // after one that timed out, the rest goes out only if it fits at once.
    void limit_waits(int ms) { wait_limit_ms_ = ms; }
    // While the terminal is given back for a stop (-1 ends it): a write
    // waits at most this long for room; after one that timed out, the rest
    // goes out only if it fits at once, but the channel stays whole, as the
    // redraw after the stop draws everything.
    void limit_waits_for_a_stop(int ms) { stop_wait_limit_ms_ = ms; }

    bool broken() const { return broken_; }
    // The last write did not get all its bytes out: its reader stalled, or
    // a signal came while it waited for room.
    bool stalled() const { return stalled_; }
    // From here on nothing is drawn: what is given is dropped, as on a
    // broken channel, while the terminal session can still give the
    // terminal back (an ending on a reader that stalled).
    void stop_drawing() noexcept { broken_ = true; }
    std::optional<TerminalSize> terminal_size() { return port_.terminal_size(); }
    // The terminal session's sequences: after what is buffered, whatever
    // became of it, so a broken channel can still give the terminal back.
    // A failure is reported at the next flush.
    WriteOutcome write_now(std::string_view bytes) noexcept;

private:
    // Writes what is buffered, or drops it on a broken channel.
    WriteOutcome send() noexcept;
    // What a failed write does to the channel.
    void take_failure(WriteOutcome outcome) noexcept;

    OutputPort& port_;
    bool broken_ = false;
    bool stalled_ = false;
    int wait_limit() const { return wait_limit_ms_ >= 0 ? wait_limit_ms_ : stop_wait_limit_ms_; }

    int wait_limit_ms_ = -1;
    int stop_wait_limit_ms_ = -1;
    std::optional<WriteOutcome> unreported_;  // a failure outside flush, for the next flush to report
    std::string buffer_;
};

}  // namespace dipcalc
