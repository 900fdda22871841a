/*
 * Turns one scanned control sequence into the items it means and appends them to the caller's
 * list. interpret_sequence sorts by marker, introducer and final byte and hands the sequence to
 * one interpreter: replies, kitty reports, numbered forms or letter forms. The last two strip the
 * modifiers, rebuild the plain spelling, look it up in the table and add the modifiers again in
 * push_key, so a modified key needs no row of its own. Nothing is kept between calls.
 */
#include "terminal/keys/key_sequences.h"

#include <array>
#include <string>

#include "terminal/keys/decoded_input.h"
#include "terminal/keys/kitty_keys.h"

namespace dipcalc {

namespace {

constexpr KeyEvent named(NamedKey k, std::uint8_t m = mod_none) { return KeyEvent::of_key(k, m); }
constexpr KeyEvent byte(char b) { return KeyEvent::of_byte(static_cast<std::uint8_t>(b)); }

using enum NamedKey;

// Lookup compares whole strings, so Esc [ 1 ~ and Esc [ 11 ~ cannot be confused, and the order of
// the rows is free as long as no two have the same bytes.
constexpr std::array table{
    // Cursor keys: CSI in normal mode, SS3 in application mode (all terminals).
    KeySequence{"[A", named(up), "all"},
    KeySequence{"[B", named(down), "all"},
    KeySequence{"[C", named(right), "all"},
    KeySequence{"[D", named(left), "all"},
    KeySequence{"OA", named(up), "all, application mode"},
    KeySequence{"OB", named(down), "all, application mode"},
    KeySequence{"OC", named(right), "all, application mode"},
    KeySequence{"OD", named(left), "all, application mode"},
    // Home and End.
    KeySequence{"[H", named(home), "xterm, VTE, kitty"},
    KeySequence{"[F", named(end), "xterm, VTE, kitty"},
    KeySequence{"OH", named(home), "xterm, VTE, kitty, application mode"},
    KeySequence{"OF", named(end), "xterm, VTE, kitty, application mode"},
    KeySequence{"[1~", named(home), "tmux, screen, Linux console"},
    KeySequence{"[4~", named(end), "tmux, screen, Linux console"},
    KeySequence{"[7~", named(home), "rxvt"},
    KeySequence{"[8~", named(end), "rxvt"},
    // The editing block.
    KeySequence{"[2~", named(insert), "all"},
    KeySequence{"[3~", named(del), "all"},
    KeySequence{"[5~", named(page_up), "all"},
    KeySequence{"[6~", named(page_down), "all"},
    KeySequence{"[Z", named(back_tab), "all"},
    // Function keys.
    KeySequence{"OP", named(f1), "xterm, VTE, kitty, tmux, screen"},
    KeySequence{"OQ", named(f2), "xterm, VTE, kitty, tmux, screen"},
    KeySequence{"OR", named(f3), "xterm, VTE, kitty, tmux, screen"},
    KeySequence{"OS", named(f4), "xterm, VTE, kitty, tmux, screen"},
    KeySequence{"[P", named(f1), "kitty (keyboard protocol)"},
    KeySequence{"[Q", named(f2), "kitty (keyboard protocol)"},
    KeySequence{"[R", named(f3), "modified F3"},
    KeySequence{"[S", named(f4), "kitty (keyboard protocol)"},
    KeySequence{"[11~", named(f1), "rxvt, old xterm"},
    KeySequence{"[12~", named(f2), "rxvt, old xterm"},
    KeySequence{"[13~", named(f3), "rxvt, old xterm, kitty"},
    KeySequence{"[14~", named(f4), "rxvt, old xterm"},
    KeySequence{"[15~", named(f5), "all but the Linux console"},
    KeySequence{"[17~", named(f6), "all"},
    KeySequence{"[18~", named(f7), "all"},
    KeySequence{"[19~", named(f8), "all"},
    KeySequence{"[20~", named(f9), "all"},
    KeySequence{"[21~", named(f10), "all"},
    KeySequence{"[23~", named(f11), "all"},
    KeySequence{"[24~", named(f12), "all"},
    KeySequence{"[[A", named(f1), "Linux console"},
    KeySequence{"[[B", named(f2), "Linux console"},
    KeySequence{"[[C", named(f3), "Linux console"},
    KeySequence{"[[D", named(f4), "Linux console"},
    KeySequence{"[[E", named(f5), "Linux console"},
    // Shift+F3 to Shift+F10 (Shift+F1 and Shift+F2 are sent as F11 and F12).
    KeySequence{"[25~", named(f3, mod_shift), "rxvt, Linux console"},
    KeySequence{"[26~", named(f4, mod_shift), "rxvt, Linux console"},
    KeySequence{"[28~", named(f5, mod_shift), "rxvt, Linux console"},
    KeySequence{"[29~", named(f6, mod_shift), "rxvt, Linux console"},
    KeySequence{"[31~", named(f7, mod_shift), "rxvt, Linux console"},
    KeySequence{"[32~", named(f8, mod_shift), "rxvt, Linux console"},
    KeySequence{"[33~", named(f9, mod_shift), "rxvt, Linux console"},
    KeySequence{"[34~", named(f10, mod_shift), "rxvt, Linux console"},
    // rxvt's modified cursor keys.
    KeySequence{"[a", named(up, mod_shift), "rxvt"},
    KeySequence{"[b", named(down, mod_shift), "rxvt"},
    KeySequence{"[c", named(right, mod_shift), "rxvt"},
    KeySequence{"[d", named(left, mod_shift), "rxvt"},
    KeySequence{"Oa", named(up, mod_ctrl), "rxvt"},
    KeySequence{"Ob", named(down, mod_ctrl), "rxvt"},
    KeySequence{"Oc", named(right, mod_ctrl), "rxvt"},
    KeySequence{"Od", named(left, mod_ctrl), "rxvt"},
    // The numeric keypad in application mode: it types what its keys show.
    KeySequence{"OM", byte('\r'), "keypad Enter, application mode"},
    KeySequence{"Oj", byte('*'), "keypad, application mode"},
    KeySequence{"Ok", byte('+'), "keypad, application mode"},
    KeySequence{"Ol", byte(','), "keypad, application mode"},
    KeySequence{"Om", byte('-'), "keypad, application mode"},
    KeySequence{"On", byte('.'), "keypad, application mode"},
    KeySequence{"Oo", byte('/'), "keypad, application mode"},
    KeySequence{"Op", byte('0'), "keypad, application mode"},
    KeySequence{"Oq", byte('1'), "keypad, application mode"},
    KeySequence{"Or", byte('2'), "keypad, application mode"},
    KeySequence{"Os", byte('3'), "keypad, application mode"},
    KeySequence{"Ot", byte('4'), "keypad, application mode"},
    KeySequence{"Ou", byte('5'), "keypad, application mode"},
    KeySequence{"Ov", byte('6'), "keypad, application mode"},
    KeySequence{"Ow", byte('7'), "keypad, application mode"},
    KeySequence{"Ox", byte('8'), "keypad, application mode"},
    KeySequence{"Oy", byte('9'), "keypad, application mode"},
    KeySequence{"OX", byte('='), "keypad, application mode"},
};

}  // namespace

std::span<const KeySequence> legacy_key_sequences() { return table; }

std::optional<KeyEvent> legacy_key(std::string_view bytes) {
    for (const KeySequence& row : table)
        if (row.bytes == bytes) return row.key;
    return std::nullopt;
}

namespace {

void push_key(std::optional<KeyEvent> key, std::uint8_t mods, std::vector<DecodedInput>& out) {
    if (!key) return;
    // Added to the row's own modifiers, not put in their place: Esc [ 25 ^ finds the row of
    // Shift+F3, and rxvt's Ctrl makes it Ctrl+Shift+F3.
    key->mods |= mods;
    out.push_back(DecodedInput::of(*key));
}

// A sequence with a marker other than ? appends nothing. Esc [ ? 5 u hands on 5 as the flags; a
// missing number counts as 0.
void interpret_reply(const ControlSequence& seq, std::vector<DecodedInput>& out) {
    if (seq.marker != '?') return;
    if (seq.final == 'u') out.push_back(DecodedInput::of(DecodedInput::Kind::kitty_flags_reply, seq.param(0, 0, 0)));
    if (seq.final == 'c') out.push_back(DecodedInput::of(DecodedInput::Kind::device_attributes_reply));
}

// Semicolons separate the parameters and colons their parts: Esc [ 97:65;2 u gives code 97,
// shifted 65 and mods 2, with base left at 0 and event at 1.
void interpret_kitty_report(const ControlSequence& seq, std::vector<DecodedInput>& out) {
    KittyKeyReport report;
    report.code = seq.param(0, 0, 0);
    report.shifted = seq.param(0, 1, 0);
    report.base = seq.param(0, 2, 0);
    report.mods = seq.param(1, 0, 1);
    report.event = seq.param(1, 1, 1);
    if (seq.count > 2)
        for (const int cp : seq.params[2])
            if (cp > 0) report.text.push_back(static_cast<char32_t>(cp));
    decode_kitty_key(report, out);
}

// CSI n ~ and its modified forms: CSI n;m ~ (xterm), CSI n^ / n$ / n@ (rxvt).
void interpret_tilde(const ControlSequence& seq, std::vector<DecodedInput>& out) {
    const int n = seq.param(0);
    if (n == ControlSequence::absent) return;
    if (seq.final == '~') {
        if (n == 200) { out.push_back(DecodedInput::of(DecodedInput::Kind::paste_begin)); return; }
        if (n == 201) return;  // the end of a paste that never began
        // Esc [ 27;5;9 ~ is code 9 (Tab) with modifier value 5, passed on as if kitty had reported
        // it. With fewer parameters it falls through to the table, which has no row for 27.
        if (n == 27 && seq.count >= 3) {  // xterm's modifyOtherKeys form: CSI 27;m;code ~
            KittyKeyReport report;
            report.code = seq.param(2, 0, 0);
            report.mods = seq.param(1, 0, 1);
            decode_kitty_key(report, out);
            return;
        }
        // The kitty protocol reports letting go of Delete as Esc [ 3;1:3 ~, which would count as a
        // second press without this test.
        if (seq.param(1, 1, 1) == key_release_event) return;
        push_key(legacy_key("[" + std::to_string(n) + "~"), modifier_bits(seq.param(1, 0, 1)), out);
        return;
    }
    if (seq.count != 1) return;
    // Only @ is left for the last branch, since ~ has returned above and interpret_sequence lets
    // no other final byte in: Esc [ 3 ^ is Ctrl+Delete, Esc [ 3 $ Shift+Delete and Esc [ 3 @ has
    // both modifiers.
    const std::uint8_t mods = seq.final == '^' ? mod_ctrl : seq.final == '$' ? mod_shift : mod_ctrl | mod_shift;
    push_key(legacy_key("[" + std::to_string(n) + "~"), mods, out);
}

// CSI X, CSI 1;m X, SS3 X, SS3 m X and SS3 1;m X.
void interpret_letter(const ControlSequence& seq, std::vector<DecodedInput>& out) {
    int mods = 1;
    if (seq.count >= 2) {
        // A modified letter key has 1 or nothing as its first parameter. This keeps out a cursor
        // position report such as Esc [ 24;80 R, which would otherwise find the row of F3.
        if (seq.param(0, 0, 1) != 1) return;
        if (seq.param(1, 1, 1) == key_release_event) return;
        mods = seq.param(1, 0, 1);
    } else if (seq.count == 1) {
        mods = seq.param(0, 0, 1);
        // After Esc O a single number is the modifier, so Esc O 5 P is Ctrl+F1; after Esc [ it is
        // not, and Esc [ 5 A gives no key.
        if (seq.introducer == '[' && mods != 1) return;
    }
    // The braces make a string of these two characters; in parentheses the first would be taken as
    // a repeat count.
    push_key(legacy_key(std::string{seq.introducer, seq.final}), modifier_bits(mods), out);
}

// st outside keypad-transmit mode: Delete is Esc [ P (kitty's F1) and
// Insert Esc [ 4 h, where its terminfo entry names Esc [ 3 ~ and Esc [ 2 ~.
std::optional<KeyEvent> st_editing_key(const ControlSequence& seq, bool kitty_protocol) {
    if (seq.introducer != '[') return std::nullopt;
    // Only the bare form is ambiguous: Esc [ 1;5 P has parameters and goes on to the table as
    // Ctrl+F1, whatever the terminal.
    if (seq.final == 'P' && seq.count == 0 && !kitty_protocol) return named(del);
    if (seq.final == 'h' && seq.count == 1 && seq.param(0) == 4) return named(insert);
    return std::nullopt;
}

}  // namespace

void interpret_sequence(const ControlSequence& seq, std::vector<DecodedInput>& out, bool kitty_protocol) {
    if (seq.malformed || seq.has_intermediates) return;
    // Asked before the table, whose row for Esc [ P is F1 and would win otherwise, and only
    // without a marker, so that the mode sequence Esc [ ? 4 h is not taken for Insert.
    if (seq.marker == 0) {
        if (const auto key = st_editing_key(seq, kitty_protocol)) return push_key(key, mod_none, out);
    }
    // The Linux console's second [ arrives as the marker, so it is tested before the replies
    // below, which would drop it.
    if (seq.marker == '[') {
        push_key(legacy_key(std::string{"[["} + seq.final), mod_none, out);
        return;
    }
    // Must come before the test for u: Esc [ ? 1 u is a flags reply, and read as a kitty report it
    // would become a key of code 1.
    if (seq.marker != 0) {
        interpret_reply(seq, out);
        return;
    }
    // The introducer is checked because Esc O u is the keypad's 5, which belongs to the table.
    if (seq.introducer == '[' && seq.final == 'u') {
        interpret_kitty_report(seq, out);
        return;
    }
    if (seq.introducer == '[' && (seq.final == '~' || seq.final == '^' || seq.final == '$' || seq.final == '@')) {
        interpret_tilde(seq, out);
        return;
    }
    interpret_letter(seq, out);
}

}  // namespace dipcalc
