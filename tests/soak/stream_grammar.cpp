/*
 * Judges a stream of terminal output with a state machine: take() passes each byte to the reader
 * for the current stage, while item_ gathers the character or sequence being read. An item that
 * ends, well or badly, leads back to the text stage, so checking goes on after a fault. The state
 * is kept between calls, which is why feed() accepts pieces cut anywhere. finish() must follow the
 * last piece, since only it reports an item left open.
 */
#include "soak/stream_grammar.h"

#include <cstdio>

namespace dipcalc::soak {

namespace {

constexpr unsigned char esc = 0x1B;
// Enough to show what went wrong; a stream that breaks everywhere would
// otherwise grow the report without bound.
constexpr std::size_t faults_kept = 50;
// Longer than any sequence a screen program needs (a 24-bit SGR pair is 22).
constexpr std::size_t longest_sequence = 40;

// Tab is not in the list, so it is reported as a raw control byte.
bool allowed_control(unsigned char byte) {
    return byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a';
}

struct CsiShape {
    char leader;  // 0 for none
    std::string_view finals;
};

// What a full-screen program sends: colours, cursor moves and erases,
// scrolling, modes, device attributes and status queries, and the kitty
// keyboard protocol's query, push, pop and set.
constexpr CsiShape known_csi[] = {
    {0, "mHfJKABCDEFGdXbrSTLMP@cn"},
    {'?', "hlu"},
    {'>', "u"},
    {'<', "u"},
    {'=', "u"},
};

// Leader and final must match in the same row: ESC [ ? 25 h passes, but ESC [ > 1 h fails because
// that leader allows only u. An intermediate byte rules a sequence out whatever its final.
bool known_csi_shape(char leader, bool intermediates, unsigned char final) {
    if (intermediates) return false;
    for (const CsiShape& shape : known_csi)
        if (shape.leader == leader && shape.finals.find(static_cast<char>(final)) != std::string_view::npos)
            return true;
    return false;
}

// Save and restore the cursor, keypad modes, reset, index, reverse index,
// next line, and the ASCII character set.
bool known_escape(std::string_view body) {
    return body == "7" || body == "8" || body == "=" || body == ">" || body == "c" || body == "M" ||
           body == "D" || body == "E" || body == "(B";
}

}  // namespace

void StreamGrammar::feed(std::string_view bytes) {
    for (char c : bytes) {
        // offset_ moves on only after take(), so start_item() sees the position of the byte being
        // read.
        take(static_cast<unsigned char>(c));
        ++offset_;
    }
}

void StreamGrammar::finish() {
    switch (stage_) {
        case Stage::text: return;
        case Stage::utf8: fault("UTF-8 character cut off at the end of the output"); break;
        default: fault("escape sequence cut off at the end of the output"); break;
    }
    // A second finish() then finds nothing open and reports nothing twice.
    stage_ = Stage::text;
}

void StreamGrammar::fault(std::string what) {
    // Copies item_ and its offset, so it must run before start_item() replaces them. Faults past
    // the cap are dropped, so the list is not a full count.
    if (faults_.size() < faults_kept) faults_.push_back({item_offset_, std::move(what), item_});
}

void StreamGrammar::start_item(unsigned char byte) {
    item_.assign(1, static_cast<char>(byte));
    item_offset_ = offset_;
}

void StreamGrammar::broken(const char* what, unsigned char byte) {
    // Reported first, as take_text() begins a new item. In ESC [ 3 ESC [ m the fault holds ESC [
    // 3, and the second ESC opens a sequence that is judged whole.
    fault(what);
    stage_ = Stage::text;
    take_text(byte);
}

void StreamGrammar::take(unsigned char byte) {
    switch (stage_) {
        case Stage::text: take_text(byte); break;
        case Stage::utf8: take_utf8(byte); break;
        case Stage::escape:
        case Stage::escape_intermediate: take_escape(byte); break;
        case Stage::csi: take_csi(byte); break;
        case Stage::string_body:
        case Stage::string_escape: take_string(byte); break;
    }
}

void StreamGrammar::take_text(unsigned char byte) {
    start_item(byte);
    if ((byte >= 0x20 && byte < 0x7F) || allowed_control(byte)) return;
    if (byte == esc) {
        stage_ = Stage::escape;
    } else if (byte < 0x20 || byte == 0x7F) {
        fault("raw control byte");
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        utf8_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        utf8_least_ = utf8_left_ == 3 ? 0x10000 : utf8_left_ == 2 ? 0x800 : 0x80;
        // The mask keeps the lead byte's payload. For E2 82 AC two bytes are still to come, the
        // mask is 0x0F and the value starts at 2; it becomes 0x82, then 0x20AC.
        code_point_ = byte & (0x3F >> utf8_left_);
        stage_ = Stage::utf8;
    } else if (byte < 0xC0) {
        fault("UTF-8 continuation byte without a lead byte");
    } else {
        fault("byte that never occurs in UTF-8");
    }
}

void StreamGrammar::take_utf8(unsigned char byte) {
    if ((byte & 0xC0) != 0x80) return broken("UTF-8 character cut short", byte);
    item_ += static_cast<char>(byte);
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--utf8_left_ == 0) complete_utf8();
}

void StreamGrammar::complete_utf8() {
    stage_ = Stage::text;
    // E0 80 AF decodes to 0x2F, below the 0x800 that a three-byte form must reach.
    if (code_point_ < utf8_least_) {
        fault("over-long UTF-8 form");
    } else if (code_point_ >= 0xD800 && code_point_ <= 0xDFFF) {
        fault("UTF-8 surrogate");
    } else if (code_point_ > 0x10FFFF) {
        fault("UTF-8 beyond U+10FFFF");
    } else if (code_point_ >= 0x80 && code_point_ <= 0x9F) {
        fault("C1 control character");
    }
}

void StreamGrammar::take_escape(unsigned char byte) {
    if (byte < 0x20 || byte >= 0x7F) return broken("escape sequence broken off", byte);
    item_ += static_cast<char>(byte);
    if (byte <= 0x2F) {  // an intermediate: the final byte follows
        stage_ = Stage::escape_intermediate;
        return;
    }
    // Only directly after ESC does [ open a control sequence; after an intermediate it is an
    // ordinary final byte.
    if (stage_ == Stage::escape && byte == '[') {
        stage_ = Stage::csi;
        return;
    }
    if (stage_ == Stage::escape && (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X')) {
        stage_ = Stage::string_body;
        return;
    }
    stage_ = Stage::text;
    // Counts sequences that reached their end, known or not; those broken off are left out.
    ++sequences_;
    if (!known_escape(std::string_view(item_).substr(1))) fault("unknown escape sequence");
}

void StreamGrammar::take_csi(unsigned char byte) {
    if (byte < 0x20 || byte >= 0x7F) return broken("control sequence broken off", byte);
    // Both checks look at item_ before this byte joins it. A size of 2 means that only ESC [ has
    // come, the one place where a marker from < to ? may stand.
    const bool leader_place = item_.size() == 2;
    const bool had_intermediate = item_.find_first_of(" !\"#$%&'()*+,-./", 2) != std::string::npos;
    item_ += static_cast<char>(byte);
    if (byte >= 0x40) return complete_csi(byte);
    if (byte >= 0x3C && byte <= 0x3F && !leader_place) {
        // The rest of the sequence is then read as plain text, so its printable bytes cause no
        // further faults.
        stage_ = Stage::text;
        return fault("private marker inside a control sequence");
    }
    if (byte >= 0x30 && byte <= 0x3F && had_intermediate) {
        stage_ = Stage::text;
        return fault("parameter after an intermediate byte");
    }
}

void StreamGrammar::complete_csi(unsigned char final) {
    stage_ = Stage::text;
    ++sequences_;
    // The length includes ESC and [, so 40 bytes pass and 41 do not.
    if (item_.size() > longest_sequence) return fault("over-long control sequence");
    // There are at least three bytes here. In ESC [ m this is the final byte itself, which lies
    // outside the marker range and gives leader 0.
    const char second = item_[2];
    const char leader = second >= 0x3C && second <= 0x3F ? second : 0;
    const bool intermediates = item_.find_first_of(" !\"#$%&'()*+,-./", 2) != std::string::npos;
    if (!known_csi_shape(leader, intermediates, final)) fault("unknown control sequence");
}

// Operating-system commands and device-control strings: read to their end
// (BEL or ESC \) so the text after them is judged rightly; a screen program
// has no reason to send any.
void StreamGrammar::take_string(unsigned char byte) {
    item_ += static_cast<char>(byte);
    // The backslash counts only right after ESC; elsewhere it is part of the string.
    const bool ends = byte == '\a' || (stage_ == Stage::string_escape && byte == '\\');
    if (ends) {
        stage_ = Stage::text;
        ++sequences_;
        return fault("string sequence (OSC, DCS, APC, PM or SOS)");
    }
    stage_ = byte == esc ? Stage::string_escape : Stage::string_body;
    // Gives up at byte 161, opening bytes included, so that a string never closed cannot swallow
    // the rest of the stream.
    if (item_.size() > 4 * longest_sequence) {
        stage_ = Stage::text;
        fault("string sequence without an end");
    }
}

}  // namespace dipcalc::soak
