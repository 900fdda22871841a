// The legacy key encodings of xterm, VTE, kitty, tmux/screen, rxvt and the
// Linux console, as one table. A row is written in its plain form, without
// the leading Esc and without modifiers; the modified forms (CSI 1;m X,
// CSI n;m ~, rxvt's CSI n^ / n$ / n@) are looked up through their plain row.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "terminal/keys/control_sequence.h"

namespace dipcalc {

struct KeySequence {
    std::string_view bytes;  // after the Esc: "[A", "OP", "[3~", "[[A"
    KeyEvent key;
    std::string_view from;   // which terminals send it
};

std::span<const KeySequence> legacy_key_sequences();

// The key of a plain row, if the table has one.
std::optional<KeyEvent> legacy_key(std::string_view bytes);

// What a complete sequence from the terminal means: a key (legacy table or
// kitty report), a paste marker, a reply to one of our queries, or nothing.
struct DecodedInput;

// Appends the items the sequence means; a sequence without a meaning (an
// unknown key, a release event, a reply nobody asked for) appends nothing.
// `kitty_protocol`: the terminal answered the kitty flags query, so its
// Esc [ P is F1; elsewhere it is st's Delete outside keypad-transmit mode.
void interpret_sequence(const ControlSequence& seq, std::vector<DecodedInput>& out, bool kitty_protocol = false);

}  // namespace dipcalc
