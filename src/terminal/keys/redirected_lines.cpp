/*
 * Folds line ends into Enter keys with one byte of memory, and remembers whether a line is still
 * open.
 */
#include "terminal/keys/redirected_lines.h"

namespace dipcalc {

std::optional<KeyEvent> RedirectedLines::take(char byte) {
    const bool lf_of_crlf = after_cr_ && byte == '\n';
    // Updated even when the LF is dropped, so CR LF LF gives two Enters.
    after_cr_ = byte == '\r';
    if (lf_of_crlf) return std::nullopt;
    const bool line_end = byte == '\n' || byte == '\r';
    line_open_ = !line_end;
    if (line_end) beeped_in_line_ = false;
    return KeyEvent::of_byte(line_end ? 13 : static_cast<std::uint8_t>(byte));
}

std::optional<KeyEvent> RedirectedLines::end() {
    const bool open = line_open_;
    line_open_ = false;
    if (open) return KeyEvent::of_byte(13);
    return std::nullopt;
}

}  // namespace dipcalc
