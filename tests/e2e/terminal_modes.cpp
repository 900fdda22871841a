/*
 * A state machine gathers each CSI sequence byte by byte and interprets it when its final byte
 * arrives. That updates the mode map, the kitty stack and its counters, which the closing report
 * compares with a terminal's starting state. The stage is kept between calls, so a sequence may be
 * split across reads.
 */
#include "terminal_modes.h"

#include <cstdlib>

namespace dipcalc::e2e {

namespace {

// The added ';' flushes the last field, and an empty field counts as 0: "1049;25" gives 1049 and
// 25, "1;" gives 1 and 0, "" gives a single 0.
std::vector<int> numbers_of(const std::string& params) {
    std::vector<int> out;
    std::string field;
    for (char c : params + ";") {
        if (c == ';') {
            out.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
            field.clear();
        } else {
            field += c;
        }
    }
    return out;
}

// A terminal starts with autowrap (7) and the cursor shown (25); every other
// private mode starts off.
bool starts_on(int mode) { return mode == 7 || mode == 25; }

}  // namespace

bool TerminalModes::feed(char byte) {
    unsigned char c = static_cast<unsigned char>(byte);
    switch (stage_) {
    case Stage::text:
        if (c == 0x1B) stage_ = Stage::escape;
        return false;
    case Stage::escape:
        if (c == '[') {
            // Starts from an empty sequence, so nothing of one broken off earlier leaks into this
            // one.
            building_ = ControlSequence{};
            stage_ = Stage::csi;
        } else {
            if (c == '=' || c == '>') application_keypad_ = c == '=';
            stage_ = c == 0x1B ? Stage::escape : Stage::text;
        }
        return false;
    case Stage::csi:
        if (c == 0x1B) {  // a broken sequence: start again
            stage_ = Stage::escape;
        } else if (c >= 0x3C && c <= 0x3F && building_.params.empty() && building_.leader == 0) {
            building_.leader = static_cast<char>(c);
        } else if ((c >= '0' && c <= '9') || c == ';' || c == ':') {
            building_.params += static_cast<char>(c);
        } else if (c >= 0x20 && c <= 0x2F) {
            building_.intermediates += static_cast<char>(c);
        } else if (c >= 0x40 && c <= 0x7E) {
            building_.final = static_cast<char>(c);
            stage_ = Stage::text;
            complete();
            return true;
        }
        // Other bytes, such as a line feed or a second leader, are dropped and the sequence goes
        // on.
        return false;
    }
    return false;
}

void TerminalModes::complete() {
    last_ = building_;
    const ControlSequence& s = last_;
    if (s.leader == '?' && (s.final == 'h' || s.final == 'l')) {
        for (int mode : numbers_of(s.params)) private_modes_[mode] = s.final == 'h';
    } else if (s.final == 'u' && s.intermediates.empty()) {
        if (s.leader == '?') {
            ++kitty_queries_;
        } else if (s.leader == '>') {
            ++kitty_pushes_;
            kitty_stack_.push_back(s.params.empty() ? 0 : std::atoi(s.params.c_str()));
        } else if (s.leader == '<') {
            int n = s.params.empty() ? 1 : std::atoi(s.params.c_str());
            if (n < 1) n = 1;
            // Counts the pops asked for, even beyond the stack's depth: after one push, a pop of 3
            // empties the stack but leaves the counters at 1 and 3.
            kitty_pops_ += n;
            for (; n > 0 && !kitty_stack_.empty(); --n) kitty_stack_.pop_back();
        }
    }
}

std::vector<std::string> TerminalModes::leftovers() const {
    std::vector<std::string> out;
    for (const auto& [mode, on] : private_modes_) {
        // A mode that was never set is not in the map and so cannot be reported.
        if (on != starts_on(mode)) {
            out.push_back("private mode " + std::to_string(mode) + " left " + (on ? "on" : "off"));
        }
    }
    if (application_keypad_) out.push_back("keypad left in application mode (Esc =)");
    if (kitty_pushes_ != kitty_pops_) {
        out.push_back("kitty keyboard flags pushed " + std::to_string(kitty_pushes_) + " times, popped " +
                      std::to_string(kitty_pops_) + " times");
    }
    return out;
}

}  // namespace dipcalc::e2e
