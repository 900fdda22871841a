#include "windows/redirected_input.h"

namespace dipcalc {

namespace {

// A standard input that is not open, or not open for reading (wine gives a
// closed descriptor a handle that refuses reads), is an input at its end,
// as a closed descriptor is on a POSIX system.
bool cannot_be_read(DWORD error) {
    return error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION || error == ERROR_ACCESS_DENIED;
}

}  // namespace

RedirectedInput::Read RedirectedInput::next_byte(char& byte, const std::function<bool()>& interrupted) {
    if (from_disk_) {
        if (block_used_ == block_size_) {
            DWORD read = 0;
            if (!api_.read_file(input_, block_.data(), static_cast<DWORD>(block_.size()), read)) {
                return cannot_be_read(api_.last_error()) ? Read::end : Read::failed;
            }
            block_used_ = 0;
            block_size_ = read;
            if (read == 0) return Read::end;
        }
        byte = block_[block_used_++];
        return Read::key;
    }
    if (api_.file_type(input_) == FILE_TYPE_PIPE && pipe_can_be_asked_) {
        for (;;) {
            DWORD ready = 0;
            if (!api_.pipe_bytes_ready(input_, ready)) {
                if (api_.last_error() == ERROR_BROKEN_PIPE) return Read::end;  // the writer is gone, its bytes read
                // A pipe that cannot tell (wine's, from a POSIX pipe) is read
                // a byte at a time all the same, waiting inside the read.
                pipe_can_be_asked_ = false;
                break;
            }
            if (ready > 0) break;
            if (interrupted()) return Read::interrupted;
            api_.sleep_ms(pipe_poll_ms);
        }
    }
    DWORD read = 0;
    if (!api_.read_file(input_, &byte, 1, read)) {
        const DWORD error = api_.last_error();
        const bool ended = error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF || cannot_be_read(error);
        return ended ? Read::end : Read::failed;
    }
    return read == 1 ? Read::key : Read::end;
}

RedirectedInput::Read RedirectedInput::read_key(std::deque<KeyEvent>& keys, const std::function<bool()>& interrupted) {
    const std::size_t before = keys.size();
    while (!at_end_) {
        char byte = 0;
        const Read r = next_byte(byte, interrupted);
        if (r == Read::end) break;
        if (r != Read::key) return r;
        if (const auto key = lines_.take(byte)) {
            keys.push_back(*key);
            return Read::key;
        }
    }
    at_end_ = true;
    if (const auto key = lines_.end()) keys.push_back(*key);
    return keys.size() != before ? Read::key : Read::end;
}

void RedirectedInput::give_back_unread() {
    if (!from_disk_) return;
    // The rest starts on the next line: the LF of a CR LF goes with it, also
    // when it is the first byte of a block not read yet.
    if (lines_.after_cr() && block_used_ == block_size_ && !at_end_) {
        char next = 0;
        DWORD read = 0;
        if (api_.read_file(input_, &next, 1, read) && read == 1 && next != '\n') api_.seek_by(input_, -1);
        return;
    }
    if (block_used_ == block_size_) return;
    if (lines_.after_cr() && block_[block_used_] == '\n') ++block_used_;
    const auto unread = static_cast<long long>(block_size_ - block_used_);
    if (unread > 0) api_.seek_by(input_, -unread);
    block_used_ = block_size_;
}

}  // namespace dipcalc
