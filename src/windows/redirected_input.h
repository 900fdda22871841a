// Standard input when it is not the console: the bytes of a file or pipe
// are the keys, one at a time, as on a POSIX system. What the program does
// not read stays for whoever reads next: a pipe is read a byte per call and
// only once it holds one (so the read never blocks, and a break from the
// console's control events is seen while it waits; a pipe that cannot say
// what it holds is waited for inside the read); a disk file is read in
// blocks, and the unread rest is given back with a seek at the end.
#pragma once

#include <windows.h>

#include <array>
#include <deque>
#include <functional>

#include "console/key_event.h"
#include "terminal/keys/redirected_lines.h"
#include "windows/console_api.h"

namespace dipcalc {

class RedirectedInput {
public:
    // How long an empty pipe is left before it is asked again.
    static constexpr DWORD pipe_poll_ms = 10;

    enum class Read : std::uint8_t { key, end, interrupted, failed };

    RedirectedInput(ConsoleApi& api, HANDLE input)
        : api_(api), input_(input), from_disk_(api.file_type(input) == FILE_TYPE_DISK) {}

    // Reads until one more key is queued (a byte; nothing for the LF of a
    // CR LF, which reads on), the input ends (an open last line then gets its
    // Enter), `interrupted` answers true while a pipe is empty, or a read fails.
    Read read_key(std::deque<KeyEvent>& keys, const std::function<bool()>& interrupted);
    // At the very end: a disk file's bytes read ahead go back.
    void give_back_unread();
    RedirectedLines& lines() { return lines_; }

private:
    // The next byte, or nothing at the end; false when a read failed or the wait was interrupted.
    Read next_byte(char& byte, const std::function<bool()>& interrupted);

    ConsoleApi& api_;
    HANDLE input_;
    bool from_disk_;
    RedirectedLines lines_;
    std::array<char, 4096> block_{};
    std::size_t block_used_ = 0;
    std::size_t block_size_ = 0;
    bool at_end_ = false;
    bool pipe_can_be_asked_ = true;  // PeekNamedPipe answers for it
};

}  // namespace dipcalc
