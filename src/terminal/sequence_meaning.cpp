/*
 * Turns one parsed control sequence into decoded items appended to the caller's vector.
 * interpret_sequence picks the form by marker, introducer and final byte, and the order of its
 * tests matters, because interpret_letter takes whatever the earlier ones leave. Named keys are
 * looked up with legacy_key, reports that carry a code go to decode_kitty_key, and a form that
 * fits neither adds nothing.
 */
#include "terminal/sequence_meaning.h"

#include <string>

#include "terminal/key_decoder.h"
#include "terminal/key_sequences.h"
#include "terminal/kitty_keys.h"

namespace dipcalc {

namespace {

void push_key(std::optional<KeyEvent> key, std::uint8_t mods, std::vector<DecodedInput>& out) {
    if (!key) return;
    // Added to the modifiers the table's key already has, not put in their place.
    key->mods |= mods;
    out.push_back(DecodedInput::of(*key));
}

void interpret_reply(const ControlSequence& seq, std::vector<DecodedInput>& out) {
    if (seq.marker != '?') return;
    if (seq.final == 'u') out.push_back(DecodedInput::of(DecodedInput::Kind::kitty_flags_reply, seq.param(0, 0, 0)));
    if (seq.final == 'c') out.push_back(DecodedInput::of(DecodedInput::Kind::device_attributes_reply));
}

void interpret_kitty_report(const ControlSequence& seq, std::vector<DecodedInput>& out) {
    KittyKeyReport report;
    report.code = seq.param(0, 0, 0);
    report.shifted = seq.param(0, 1, 0);
    report.base = seq.param(0, 2, 0);
    // Modifiers travel as one plus their bits, so a missing field reads as 1, none held. CSI 97;5u
    // gives code 97 and modifiers 5, which is Ctrl.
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
        // The code comes last here: CSI 27;5;105~ gives modifiers 5 and code 105.
        if (n == 27 && seq.count >= 3) {  // xterm's modifyOtherKeys form: CSI 27;m;code ~
            KittyKeyReport report;
            report.code = seq.param(2, 0, 0);
            report.mods = seq.param(1, 0, 1);
            decode_kitty_key(report, out);
            return;
        }
        if (seq.param(1, 1, 1) == key_release_event) return;
        push_key(legacy_key("[" + std::to_string(n) + "~"), modifier_bits(seq.param(1, 0, 1)), out);
        return;
    }
    if (seq.count != 1) return;
    // These forms carry the modifier in the final byte, so CSI 3^ looks up "[3~" and adds Ctrl.
    const std::uint8_t mods = seq.final == '^' ? mod_ctrl : seq.final == '$' ? mod_shift : mod_ctrl | mod_shift;
    push_key(legacy_key("[" + std::to_string(n) + "~"), mods, out);
}

// CSI X, CSI 1;m X, SS3 X, SS3 m X and SS3 1;m X.
void interpret_letter(const ControlSequence& seq, std::vector<DecodedInput>& out) {
    int mods = 1;
    if (seq.count >= 2) {
        // With two parameters the first must be 1 or absent: CSI 1;5A is "[A" with modifiers 5.
        if (seq.param(0, 0, 1) != 1) return;
        if (seq.param(1, 1, 1) == key_release_event) return;
        mods = seq.param(1, 0, 1);
    } else if (seq.count == 1) {
        mods = seq.param(0, 0, 1);
        // A lone parameter is a modifier only after SS3, so CSI 5A is dropped while SS3 5A is
        // kept.
        if (seq.introducer == '[' && mods != 1) return;
    }
    push_key(legacy_key(std::string{seq.introducer, seq.final}), modifier_bits(mods), out);
}

}  // namespace

void interpret_sequence(const ControlSequence& seq, std::vector<DecodedInput>& out) {
    if (seq.malformed || seq.has_intermediates) return;
    // Must precede the general marker test, where interpret_reply would drop it for not being '?'.
    if (seq.marker == '[') {
        push_key(legacy_key(std::string{"[["} + seq.final), mod_none, out);
        return;
    }
    if (seq.marker != 0) {
        interpret_reply(seq, out);
        return;
    }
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
