#include "posix/piped_device.h"

#include <algorithm>
#include <cerrno>

#include "posix/signals.h"
#include "posix/system_calls.h"

namespace dipcalc {

bool PipedDevice::byte_at_hand() {
    if (from_file_ || ready_ > 0) return true;
    const Readiness seen = wait_for_input_or_signal(sys_, input_fd_, signals_.fd(), -1);
    if (seen.failed || seen.input_closed) raise_error(ErrorNumber::device_io_error, site());
    if (seen.signal) take_signals();
    // A pipe whose writer is gone still holds its last bytes: read on to the
    // end. Nothing said to be ready after the wait is the end: one read tells.
    if (seen.input) ready_ = std::max(1L, sys_.bytes_ready(input_fd_));
    return ready_ > 0;
}

void PipedDevice::read_byte() {
    if (from_file_ && block_used_ == block_size_) {
        const auto read = read_input(block_.data(), block_.size());
        if (!read) return;
        block_used_ = 0;
        block_size_ = *read;
    }
    if (from_file_) {
        if (block_size_ == 0) return reach_end();
        return hand_over(block_[block_used_++]);
    }
    char byte = 0;
    const auto read = read_input(&byte, 1);
    if (!read) return;
    if (*read == 0) return reach_end();
    --ready_;
    hand_over(byte);
}

std::optional<std::size_t> PipedDevice::read_input(char* into, std::size_t size) {
    // A wait inside the read (another reader took the bytes) ends for an
    // ending, and for a break, which the next step boundary takes.
    const IoResult r = read_some(sys_, input_fd_, into, size, ending_or_break_watch(-1));
    if (r.status == IoStatus::failed && r.error == EINTR) {
        if (termination_pending()) throw_pending_termination();
        take_signals();
        return std::nullopt;
    }
    if (r.status == IoStatus::failed) raise_error(ErrorNumber::device_io_error, site());
    return r.count;  // 0 at the end
}

void PipedDevice::hand_over(char byte) {
    if (const auto key = lines_.take(byte)) input_.press(*key);
}

void PipedDevice::reach_end() {
    input_ended();
    ready_ = 0;
    if (const auto key = lines_.end()) input_.press(*key);
}

bool PipedDevice::pump(int timeout_ms) {
    const std::uint64_t before = input_.arrivals();
    take_signals();  // reads the signal pipe only after a signal came; a break request ends the wait
    if (timeout_ms == 0 || input_.arrived_since(before) || !byte_at_hand()) return false;
    read_byte();
    return true;
}

void PipedDevice::give_back_unread_input() {
    if (!from_file_) return;
    if (block_used_ == block_size_ && lines_.after_cr()) {
        // A CR ended the block: the next one tells whether its LF follows.
        // Nothing read here is an error any more; the end simply comes.
        const IoResult r = read_some(sys_, input_fd_, block_.data(), block_.size(), termination_watch(-1));
        block_used_ = 0;
        block_size_ = r.status == IoStatus::ok ? r.count : 0;
    }
    if (block_used_ == block_size_) return;
    if (lines_.after_cr() && block_[block_used_] == '\n') ++block_used_;  // the rest starts on the next line
    const auto unread = static_cast<long long>(block_size_ - block_used_);
    if (unread > 0) sys_.seek_by(input_fd_, -unread);
}

}  // namespace dipcalc
