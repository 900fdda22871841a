// The kitty keyboard protocol: what the session sends to switch it on and
// off, and the meaning of its key reports (CSI code[:alternates];mods[:event];text u).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_event.h"

namespace dipcalc {

struct DecodedInput;

// Flags pushed when the terminal answers the query:
//   1 disambiguate: Esc, Alt+key and Ctrl+key arrive as unambiguous reports;
//   4 alternate keys: the shifted and the base-layout key come with each report;
//   8 every key as a report: bare Shift/Ctrl/Alt and the lock keys become
//     visible (Ctrl+Scroll Lock, Ctrl+Num Lock, Shift not ending a pause);
//  16 the text a key produces comes with its report, so typing follows the
//     user's layout. Event types (2) are not asked for: no release events.
inline constexpr int kitty_flags = 1 | 4 | 8 | 16;

// Asks for the current flags, then for the primary device attributes: a
// terminal without the protocol answers only the second. Other questions
// may stand between the two: every terminal answers the attributes request
// last, so its reply ends the answers.
inline constexpr std::string_view kitty_flags_query = "\x1b[?u";
inline constexpr std::string_view device_attributes_query = "\x1b[c";
inline constexpr std::string_view kitty_query = "\x1b[?u\x1b[c";
// CSI > flags u, with the flags above.
inline const std::string kitty_push = "\x1b[>" + std::to_string(kitty_flags) + "u";
inline constexpr std::string_view kitty_pop = "\x1b[<u";
inline constexpr std::string_view bracketed_paste_on = "\x1b[?2004h";
inline constexpr std::string_view bracketed_paste_off = "\x1b[?2004l";

// The event field of a report that a key was let go (1 press, 2 repeat).
inline constexpr int key_release_event = 3;

// A modifier parameter, in kitty reports and xterm's modified keys alike, is
// 1 + a bit set: shift 1, alt 2, ctrl 4 (the same bits as Modifier); the
// higher bits (super, hyper, meta, the locks) are dropped.
std::uint8_t modifier_bits(int param);

// One key report as the terminal sent it; absent fields are 0 (codes) or 1 (mods, event).
struct KittyKeyReport {
    int code = 0;
    int shifted = 0;   // the key's shifted character, when alternates are reported
    int base = 0;      // the key on a US layout, when alternates are reported
    int mods = 1;      // 1 + bit set: shift 1, alt 2, ctrl 4, super 8, hyper 16, meta 32, caps 64, num 128
    int event = 1;     // 1 press, 2 repeat, 3 release
    std::vector<char32_t> text;
};

// Appends what the report means to the calculator: nothing (a release, a
// key the calculator has no use for), a key, or one item per text character.
void decode_kitty_key(const KittyKeyReport& report, std::vector<DecodedInput>& out);

// The named key of a kitty functional key code (57344 and up), if any.
NamedKey kitty_named_key(int code);

}  // namespace dipcalc
