// Follows the control sequences a program sends to its terminal and tells
// what it left switched on at the end: private modes (cursor hidden,
// bracketed paste, alternate screen...), kitty keyboard flags pushed and not
// popped. It also notices the queries a terminal could answer.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace dipcalc::e2e {

// One complete CSI sequence: ESC [ leader params intermediates final.
struct ControlSequence {
    char leader = 0;  // '?', '>', '<', '=' or 0
    std::string params;
    std::string intermediates;
    char final = 0;
};

class TerminalModes {
public:
    // Takes the next byte of the stream; true when it completed a CSI sequence.
    bool feed(char byte);
    const ControlSequence& last() const { return last_; }

    static bool is_kitty_query(const ControlSequence& s) { return s.leader == '?' && s.final == 'u'; }
    static bool is_attributes_query(const ControlSequence& s) {
        return s.leader == 0 && s.final == 'c' && (s.params.empty() || s.params == "0");
    }

    int kitty_queries() const { return kitty_queries_; }
    int kitty_pushes() const { return kitty_pushes_; }
    int kitty_pops() const { return kitty_pops_; }
    // The kitty keyboard flags in force: the last pushed and not popped, or 0.
    int kitty_flags() const { return kitty_stack_.empty() ? 0 : kitty_stack_.back(); }
    // The last state each private mode was set to ('h' on, 'l' off).
    const std::map<int, bool>& private_modes() const { return private_modes_; }
    // The keypad in application mode (Esc =, the keypad-transmit mode's half), not numeric (Esc >).
    bool application_keypad() const { return application_keypad_; }

    // What is not as a terminal starts: one line per mode left on or off.
    std::vector<std::string> leftovers() const;

private:
    void complete();

    enum class Stage { text, escape, csi } stage_ = Stage::text;
    ControlSequence building_;
    ControlSequence last_;
    int kitty_queries_ = 0;
    int kitty_pushes_ = 0;
    int kitty_pops_ = 0;
    std::vector<int> kitty_stack_;
    std::map<int, bool> private_modes_;
    bool application_keypad_ = false;
};

}  // namespace dipcalc::e2e
