// The grammar a program's output to its terminal must keep: text is
// printable ASCII or well-formed UTF-8 (no C1 controls), the only raw control
// bytes are CR, LF, BS and BEL, and every escape sequence is complete, well
// formed and one of the few kinds a full-screen program has reason to send.
// Bytes may arrive in any pieces; a sequence split across pieces is whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/readable_bytes.h"

namespace dipcalc::soak {

struct StreamFault {
    std::size_t offset = 0;  // of the first byte of the faulty item in the whole stream
    std::string what;
    std::string bytes;       // the faulty item as it came
};

using testing::escaped;

class StreamGrammar {
public:
    void feed(std::string_view bytes);
    // The stream has ended: a sequence or character left open is a fault.
    void finish();

    const std::vector<StreamFault>& faults() const { return faults_; }
    std::size_t sequences() const { return sequences_; }

private:
    enum class Stage { text, utf8, escape, escape_intermediate, csi, string_body, string_escape };

    void take(unsigned char byte);
    void take_text(unsigned char byte);
    void take_utf8(unsigned char byte);
    void take_escape(unsigned char byte);
    void take_csi(unsigned char byte);
    void take_string(unsigned char byte);
    void complete_utf8();
    void complete_csi(unsigned char final);
    void fault(std::string what);
    void start_item(unsigned char byte);
    // A byte that cannot continue the current item: the item is a fault and
    // the byte starts afresh.
    void broken(const char* what, unsigned char byte);

    Stage stage_ = Stage::text;
    std::string item_;            // bytes of the item being read
    std::size_t item_offset_ = 0;
    std::size_t offset_ = 0;      // of the next byte
    int utf8_left_ = 0;
    char32_t code_point_ = 0;
    char32_t utf8_least_ = 0;     // the smallest code point the lead byte allows
    std::size_t sequences_ = 0;
    std::vector<StreamFault> faults_;
};

}  // namespace dipcalc::soak
