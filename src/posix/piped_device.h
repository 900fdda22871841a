// The console device when standard input is not a terminal: the bytes of
// the file or pipe are the keys, handed over one at a time when the program
// waits for one. What the program does not read stays for whoever reads
// next: a pipe is read a byte per call, never ahead (the bytes it says are
// ready need no wait before each read); a regular file is read in blocks
// and the unread rest is given back with a seek at the end.
// CR, LF and CR LF each end a line as one Enter (so a Unix text file reads
// as its lines, not as one long line); a last line without
// a line end is a line all the same (an editor that leaves no final newline
// is common), and the end of the input after it is KeyEvent::end_of_input.
// SIGINT still arrives as a break request.
#pragma once

#include <array>
#include <optional>

#include "posix/signalled_device.h"
#include "terminal/keys/redirected_lines.h"

namespace dipcalc {

class PipedDevice final : public SignalledDevice {
public:
    PipedDevice(const DeviceParts& parts, int input_fd)
        : SignalledDevice(parts), input_fd_(input_fd), from_file_(parts.sys.is_regular_file(input_fd)) {
        read_redirected(lines_);
    }

    void give_back_unread_input() override;

private:
    // Acts on the signals; then, waiting (-1), reads one byte, unless a
    // signal brought a request. True when a byte was read.
    bool pump(int timeout_ms) override;
    // True when a byte can be read without blocking; otherwise waits for the
    // input or a signal and returns false, to be asked again.
    bool byte_at_hand();
    void read_byte();
    // The bytes read, 0 at the end of the input; nothing when a break ended the read.
    std::optional<std::size_t> read_input(char* into, std::size_t size);
    void hand_over(char byte);
    void reach_end();

    int input_fd_;
    bool from_file_;
    std::array<char, 4096> block_{};  // of a regular file
    std::size_t block_used_ = 0;
    std::size_t block_size_ = 0;
    long ready_ = 0;  // bytes of a pipe known to be there
    RedirectedLines lines_;
};

}  // namespace dipcalc
