#include "terminal/keys/redirected_lines.h"

namespace dipcalc {

void RedirectedLines::take(char byte, std::deque<KeyEvent>& keys) {
    const bool lf_of_crlf = after_cr_ && byte == '\n';
    after_cr_ = byte == '\r';
    if (lf_of_crlf) return;
    const bool line_end = byte == '\n' || byte == '\r';
    line_open_ = !line_end;
    if (line_end) beeped_in_line_ = false;
    keys.push_back(KeyEvent::of_byte(line_end ? 13 : static_cast<std::uint8_t>(byte)));
}

void RedirectedLines::end(std::deque<KeyEvent>& keys) {
    if (line_open_) keys.push_back(KeyEvent::of_byte(13));
    line_open_ = false;
}

}  // namespace dipcalc
