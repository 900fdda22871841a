// Reading and writing a file descriptor with every result classified: a
// caller sees data, end of file or a failure with its errno, never EINTR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "terminal/system_calls.h"

namespace dipcalc {

enum class IoStatus : std::uint8_t { ok, end_of_file, failed };

struct IoResult {
    IoStatus status = IoStatus::ok;
    std::size_t count = 0;  // bytes read
    int error = 0;          // errno of a failure
};

// One read of at most `size` bytes; EINTR and EAGAIN are retried after a
// wait for the descriptor. A terminal that hung up answers EIO, which is a
// failure like any other.
IoResult read_some(SystemCalls& sys, int fd, char* buffer, std::size_t size);

// Writes every byte: short writes continue, EINTR retries unless
// `give_up` says the program is being ended, EAGAIN waits for room.
IoResult write_all(SystemCalls& sys, int fd, std::string_view bytes, bool (*give_up)() = nullptr);

// Waits until the descriptor can be read (or has hung up); false on failure.
bool wait_readable(SystemCalls& sys, int fd, int timeout_ms);

}  // namespace dipcalc
