#include "windows/console_output.h"

#include <algorithm>

namespace dipcalc {

namespace {

// A pipe whose reader closed it (wine says "not connected" for a POSIX
// pipe), or that is being closed.
bool reader_is_gone(DWORD error) {
    return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

}  // namespace

WriteOutcome HandlePort::write(std::string_view bytes, int wait_limit_ms) noexcept {
    // A write with a limit is the ending's: only its deadline cuts it short.
    const unsigned long long deadline = api_.now_ms() + static_cast<unsigned long long>(std::max(wait_limit_ms, 0));
    while (!bytes.empty()) {
        // A console takes a frame at once; a pipe in pieces of its buffer.
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        const unsigned long long now = api_.now_ms();
        const bool ok = wait_limit_ms < 0
                            ? api_.write_file(handle_, bytes.data(), size, written)
                            : api_.write_file_within(handle_, bytes.data(), size, written,
                                                     static_cast<DWORD>(deadline > now ? deadline - now : 0));
        if (!ok) {
            const DWORD error = api_.last_error();
            if (error == ERROR_OPERATION_ABORTED) return WriteOutcome::timed_out;
            return reader_is_gone(error) ? WriteOutcome::reader_gone : WriteOutcome::failed;
        }
        if (written == 0) return WriteOutcome::failed;
        bytes.remove_prefix(written);
    }
    return WriteOutcome::written;
}

void HandlePort::end_for(WriteOutcome failure) {
    switch (failure) {
        case WriteOutcome::written:
        case WriteOutcome::timed_out:
        case WriteOutcome::given_up: return;
        case WriteOutcome::reader_gone: end_by_signal(broken_pipe_signal);
        case WriteOutcome::failed: break;
    }
    if (is_console_) end_by_signal(hang_up_signal);
    raise_error(ErrorNumber::device_io_error, step_site_);
}

std::optional<TerminalSize> HandlePort::terminal_size() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!is_console_ || !api_.get_buffer_info(handle_, info)) return std::nullopt;
    return window_size(info);
}

}  // namespace dipcalc
