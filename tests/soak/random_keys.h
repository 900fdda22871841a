// The bytes of random key presses and typed entries, of every kind a
// terminal sends or a user types: characters, control bytes, the escape
// sequences of named keys (legacy and kitty forms, with modifiers), broken
// and partial sequences, UTF-8 (valid and not), pastes, numbers in every
// form the number reader takes, garbage lines and menu answers.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace dipcalc::soak {

using Rng = std::mt19937_64;

// A whole number from lo to hi inclusive.
int pick(Rng& rng, int lo, int hi);
// True with the given chance in percent.
bool chance(Rng& rng, int percent);

std::string printable_character(Rng& rng);
std::string control_byte(Rng& rng);
// An escape sequence that a terminal sends for a named key.
std::string named_key(Rng& rng);
// A key in the kitty keyboard protocol's CSI code;mods u form.
std::string kitty_key(Rng& rng);
// The pause, break and printer-echo keys in the forms terminals send them.
std::string special_key(Rng& rng);
std::string alt_key(Rng& rng);
std::string utf8_character(Rng& rng);
// Bytes that are not UTF-8 or that start and break off a sequence.
std::string broken_bytes(Rng& rng);
// A key sequence cut short: its first bytes only.
std::string sequence_prefix(Rng& rng);
// A bracketed paste of random content, markers included.
std::string paste(Rng& rng);

// Entries, each ended by Enter.
std::string number_entry(Rng& rng);
std::string garbage_entry(Rng& rng);
std::string menu_answer(Rng& rng);
// A break key (Ctrl+C, Ctrl+Break, Ctrl+Scroll Lock) or a menu answer that
// ends the program with a run-time error (if a menu is what it reaches).
std::string ending_input(Rng& rng);
// A line longer than the line editor takes.
std::string overlong_entry(Rng& rng);
// A string sequence a terminal or multiplexer sends (DCS, OSC, APC, PM,
// SOS, ended by ST or BEL), now and then far longer than a key sequence.
std::string terminal_string(Rng& rng);
// Far more than an entry or the typed-ahead queue holds: a paste (of one
// over-long line or of many short ones) or a run of digits typed ahead.
std::string flood(Rng& rng);

}  // namespace dipcalc::soak
