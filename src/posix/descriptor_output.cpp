/*
 * Writes bytes to a descriptor under a watch that can cut the wait short, and turns a failure into
 * the way the program ends. write, being noexcept, only classifies the result; end_for takes that
 * outcome separately and acts on it. A written or timed-out outcome lets end_for simply return.
 */
#include "posix/descriptor_output.h"

#include <cerrno>

#include "posix/signals.h"
#include "terminal/run_and_end.h"

namespace dipcalc {

WriteOutcome DescriptorPort::write(std::string_view bytes, int wait_limit_ms) noexcept {
    // A write with a limit is the ending's: only its deadline cuts it short.
    const IoResult r = wait_limit_ms < 0 ? write_all(sys_, fd_, bytes, write_watch(-1))
                                         : write_all(sys_, fd_, bytes, deadline_watch(sys_.now_ms() + wait_limit_ms));
    if (r.status == IoStatus::ok) return WriteOutcome::written;
    switch (r.error) {
        case EINTR: return WriteOutcome::given_up;
        case ETIMEDOUT: return WriteOutcome::timed_out;
        case EPIPE: return WriteOutcome::reader_gone;
        default: return WriteOutcome::failed;
    }
}

void DescriptorPort::end_for(WriteOutcome failure) {
    switch (failure) {
        case WriteOutcome::written:
        case WriteOutcome::timed_out: return;
        case WriteOutcome::given_up:
            // Termination is tested before the held interrupt, so it takes precedence when both
            // arrived during the write.
            if (termination_pending()) throw_pending_termination();
            if (interrupt_held()) break_end();
            return;  // stopped for the terminal: the redraw after the stop draws everything
        case WriteOutcome::reader_gone: end_by_signal(signal_number::broken_pipe);
        case WriteOutcome::failed: break;
    }
    // A full disk (ENOSPC) under redirected output gets past this test and is raised as an error.
    if (is_terminal_) end_by_signal(signal_number::hang_up);
    raise_error(ErrorNumber::device_io_error, step_site_);
}

void write_standard_error(SystemCalls& sys, std::string_view text) {
    // The deadline is one fixed moment, and the result is dropped.
    write_all(sys, standard_error, text, deadline_watch(sys.now_ms() + ending_wait_ms));
}

std::optional<TerminalSize> DescriptorPort::terminal_size() {
    const std::optional<WindowSize> size = window_size_of(sys_, fd_);
    if (!size) return std::nullopt;
    return TerminalSize{size->rows, size->columns};
}

}  // namespace dipcalc
