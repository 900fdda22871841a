/*
 * Feeds byte strings to a KeyDecoder and compares the keys, paste markers and terminal replies it
 * puts out with tables of expected items. Untimed tables go through expect_decodes, which repeats
 * an input whole, in two pieces and byte by byte on fresh decoders, with everything arriving at
 * time 0 and one late tick at the end. Timed tables go through run_timed, where a step has its own
 * clock value and the deadline left over is checked as well. Typed characters are expected as
 * CP437 bytes, so e acute is 0x82.
 */
#include "terminal/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "terminal/keys/key_sequences.h"
#include "terminal/keys/kitty_keys.h"

namespace dipcalc {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// DecodedInput and outside the unnamed one below, or failure messages would not use it.
void PrintTo(const DecodedInput& d, std::ostream* os) {
    switch (d.kind) {
        case DecodedInput::Kind::key:
            if (d.key.kind == KeyEvent::Kind::byte) *os << "byte " << int(d.key.byte);
            else *os << "named " << int(d.key.key);
            if (d.key.mods) *os << " mods " << int(d.key.mods);
            return;
        case DecodedInput::Kind::unmappable_character: *os << "unmappable"; return;
        case DecodedInput::Kind::paste_begin: *os << "paste_begin"; return;
        case DecodedInput::Kind::paste_end: *os << "paste_end"; return;
        case DecodedInput::Kind::kitty_flags_reply: *os << "kitty_flags " << d.value; return;
        case DecodedInput::Kind::device_attributes_reply: *os << "device_attributes"; return;
        case DecodedInput::Kind::palette_colour_reply: *os << "palette " << d.value << " " << std::hex << d.rgb; return;
    }
}

namespace {

using Items = std::vector<DecodedInput>;
using Kind = DecodedInput::Kind;
using enum NamedKey;

DecodedInput b(int byte, std::uint8_t mods = mod_none) {
    return DecodedInput::of(KeyEvent::of_byte(static_cast<std::uint8_t>(byte), mods));
}
DecodedInput k(NamedKey key, std::uint8_t mods = mod_none) { return DecodedInput::of(KeyEvent::of_key(key, mods)); }
const DecodedInput unmappable = DecodedInput::of(Kind::unmappable_character);
const DecodedInput paste_begin = DecodedInput::of(Kind::paste_begin);
const DecodedInput paste_end = DecodedInput::of(Kind::paste_end);
const DecodedInput device_attributes = DecodedInput::of(Kind::device_attributes_reply);
DecodedInput flags_reply(int v) { return DecodedInput::of(Kind::kitty_flags_reply, v); }
// Gives one unmodified key per char, so it suits text whose CP437 bytes equal its ASCII; a CR in
// it stands for Enter.
Items text(std::string_view s) {
    Items out;
    for (const char c : s) out.push_back(b(static_cast<unsigned char>(c)));
    return out;
}
std::string repeated(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}
// Lets one expected list mix markers with text: a begin marker, text("ab") and an end marker give
// four items in order.
Items join(std::initializer_list<Items> parts) {
    Items out;
    for (const Items& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Capitalised to keep these modifier bits apart from the keys shift, alt and ctrl that using enum
// NamedKey brings in: k(NamedKey::shift, Shift) is the Shift key itself, reported with its own
// modifier bit.
constexpr std::uint8_t Shift = mod_shift, Alt = mod_alt, Ctrl = mod_ctrl;

std::string hex(std::string_view bytes) {
    std::string out;
    char buf[8];
    for (const char c : bytes) {
        // The cast stops a negative char from being sign-extended to eight digits; with it the
        // output is two digits, a blank and the terminator, 4 of the 8 bytes in buf.
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

// Everything arrives at one moment; the tick long after resolves whatever
// is left, as an idle terminal would.
Items decode_pieces(const std::vector<std::string>& pieces) {
    KeyDecoder decoder;
    Items out;
    for (const std::string& p : pieces) decoder.feed(p, 0, out);
    decoder.tick(1'000'000, out);
    // No deadline means no fragment is waiting: by now it has to be given out or dropped, not
    // kept.
    EXPECT_FALSE(decoder.deadline().has_value());
    return out;
}

// Whole, split at every offset, and one byte at a time: the result never
// depends on where a read ended.
void expect_decodes(std::string_view name, const std::string& bytes, const Items& expected) {
    SCOPED_TRACE(std::string(name) + ": " + hex(bytes));
    EXPECT_EQ(decode_pieces({bytes}), expected) << "whole";
    // Offsets run from 1 to size - 1, so neither piece is empty. Esc [ A is split after the Esc
    // and after the [, while a one-byte input has no split at all. Since the pieces all arrive at
    // time 0, an Esc at the end of one has not timed out when the next one comes.
    for (std::size_t at = 1; at < bytes.size(); ++at)
        EXPECT_EQ(decode_pieces({bytes.substr(0, at), bytes.substr(at)}), expected) << "split at " << at;
    std::vector<std::string> singles;
    for (const char c : bytes) singles.emplace_back(1, c);
    EXPECT_EQ(decode_pieces(singles), expected) << "byte by byte";
}

// bytes is a std::string and not a pointer so that a NUL can be part of the input: the Ctrl+2 row
// builds it as std::string(1, '\0'), since a literal would be cut off before it.
struct Row {
    const char* name;
    std::string bytes;
    Items expected;
};

void run_table(const std::vector<Row>& rows) {
    for (const Row& row : rows) expect_decodes(row.name, row.bytes, row.expected);
}

// DEL and BS both come out as 8, so there is one Backspace to handle. CR and LF stay apart as 13
// and 10 here; inside a paste, or among bytes typed in line mode, a LF becomes Enter, as tests
// further down check.
TEST(KeyDecoder, PlainBytes) {
    run_table({
        {"letters and digits", "aZ9", text("aZ9")},
        {"blank and tilde", " ~", text(" ~")},
        {"Enter is CR", "\r", {b(13)}},
        {"line feed stays line feed", "\n", {b(10)}},
        {"Tab", "\t", {b(9)}},
        {"Backspace as DEL", "\x7f", {b(8)}},
        {"Backspace as BS", "\x08", {b(8)}},
        {"Ctrl+C", "\x03", {b(3)}},
        {"Ctrl+A and Ctrl+Z", "\x01\x1a", {b(1), b(26)}},
        {"Ctrl+\\ Ctrl+] Ctrl+^ Ctrl+_", "\x1c\x1d\x1e\x1f", {b(28), b(29), b(30), b(31)}},
        {"Ctrl+2 is NUL", std::string(1, '\0'), {b(0)}},
    });
}

// The encodings each terminal sends, written down per terminal (from their
// terminfo entries and documentation), independently of the decoder's table.
TEST(KeyDecoder, LegacyEncodingsOfCommonTerminals) {
    // The modifier parameter is 1 plus the bits Shift 1, Alt 2 and Ctrl 4: 5 is 1 + 4, Ctrl, and 8
    // is 1 + 7, all three. In 1;9A what remains is 8, a bit with no counterpart here, so plain Up
    // is left. rxvt changes the final byte instead: ^ for Ctrl, $ for Shift, @ for both, and
    // lower-case letters for its cursor keys. Esc [ P is Delete here because no kitty reply came
    // before it; after one it is F1.
    run_table({
        // xterm and VTE (GNOME Terminal), normal and application cursor mode.
        {"xterm Up Down Right Left", "\x1b[A\x1b[B\x1b[C\x1b[D", {k(up), k(down), k(right), k(left)}},
        {"xterm application cursor keys", "\x1bOA\x1bOB\x1bOC\x1bOD", {k(up), k(down), k(right), k(left)}},
        {"xterm Home End", "\x1b[H\x1b[F", {k(home), k(end)}},
        {"xterm application Home End", "\x1bOH\x1bOF", {k(home), k(end)}},
        {"xterm Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {k(insert), k(del), k(page_up), k(page_down)}},
        {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {k(f1), k(f2), k(f3), k(f4)}},
        {"xterm F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {k(f5), k(f6), k(f7), k(f8), k(f9), k(f10), k(f11), k(f12)}},
        {"xterm Shift+Tab", "\x1b[Z", {k(back_tab)}},
        {"xterm Ctrl+Right Ctrl+Left", "\x1b[1;5C\x1b[1;5D", {k(right, Ctrl), k(left, Ctrl)}},
        {"xterm Ctrl+Home Ctrl+End", "\x1b[1;5H\x1b[1;5F", {k(home, Ctrl), k(end, Ctrl)}},
        {"xterm Ctrl+PgUp Ctrl+PgDn", "\x1b[5;5~\x1b[6;5~", {k(page_up, Ctrl), k(page_down, Ctrl)}},
        {"xterm Shift+F1 Ctrl+F4", "\x1b[1;2P\x1b[1;5S", {k(f1, Shift), k(f4, Ctrl)}},
        {"xterm Shift+F11 Alt+F12 Ctrl+F12", "\x1b[23;2~\x1b[24;3~\x1b[24;5~", {k(f11, Shift), k(f12, Alt), k(f12, Ctrl)}},
        {"xterm Alt+Left", "\x1b[1;3D", {k(left, Alt)}},
        {"xterm Ctrl+Alt+Shift+Up", "\x1b[1;8A", {k(up, Shift | Alt | Ctrl)}},
        {"xterm Meta bit beyond Ctrl+Alt+Shift dropped", "\x1b[1;9A", {k(up)}},
        {"VTE (gnome) modified F1-F4 as SS3 with parameters", "\x1bO1;2P\x1bO1;5S", {k(f1, Shift), k(f4, Ctrl)}},
        // tmux and screen.
        {"tmux Home End", "\x1b[1~\x1b[4~", {k(home), k(end)}},
        {"tmux Ctrl+Right", "\x1b[1;5C", {k(right, Ctrl)}},
        // rxvt.
        {"rxvt Home End", "\x1b[7~\x1b[8~", {k(home), k(end)}},
        {"rxvt F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {k(f1), k(f2), k(f3), k(f4)}},
        {"rxvt Ctrl+Left Ctrl+Right", "\x1bOd\x1bOc", {k(left, Ctrl), k(right, Ctrl)}},
        {"rxvt Shift+Up Shift+Down", "\x1b[a\x1b[b", {k(up, Shift), k(down, Shift)}},
        {"rxvt Ctrl+Home Ctrl+End", "\x1b[7^\x1b[8^", {k(home, Ctrl), k(end, Ctrl)}},
        {"rxvt Ctrl+PgUp Ctrl+PgDn", "\x1b[5^\x1b[6^", {k(page_up, Ctrl), k(page_down, Ctrl)}},
        {"rxvt Shift+Ins Ctrl+Shift+Del", "\x1b[2$\x1b[3@", {k(insert, Shift), k(del, Ctrl | Shift)}},
        {"rxvt Shift+F11 Ctrl+F12", "\x1b[23$\x1b[24^", {k(f11, Shift), k(f12, Ctrl)}},
        {"rxvt Shift+F3 Shift+F10", "\x1b[25~\x1b[34~", {k(f3, Shift), k(f10, Shift)}},
        {"rxvt-unicode Shift+Home Ctrl+Home Ctrl+Shift+Home", "\x1b[7$\x1b[7^\x1b[7@",
         {k(home, Shift), k(home, Ctrl), k(home, Ctrl | Shift)}},
        // The Linux console.
        {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {k(f1), k(f2), k(f3), k(f4), k(f5)}},
        {"Linux console Home End", "\x1b[1~\x1b[4~", {k(home), k(end)}},
        {"Linux console F6 F12", "\x1b[17~\x1b[24~", {k(f6), k(f12)}},
        // kitty without the keyboard protocol, and old xterm / Konsole SS3 modifiers.
        {"kitty F3 and modified F3", "\x1b[13~\x1b[1;5R", {k(f3), k(f3, Ctrl)}},
        {"old SS3 Shift+F1", "\x1bO2P", {k(f1, Shift)}},
        {"old SS3 Ctrl+Up", "\x1bO5A", {k(up, Ctrl)}},
        // st outside keypad-transmit mode; in it, st sends its terminfo's Esc [ 3 ~ and Esc [ 2 ~.
        {"st Delete and Insert", "\x1b[P\x1b[4h", {k(del), k(insert)}},
        {"st Delete after a digit", "1\x1b[P", {b('1'), k(del)}},
        {"st keypad-transmit Delete and Insert", "\x1b[3~\x1b[2~", {k(del), k(insert)}},
        {"CSI 4 with another final is nothing", "\x1b[4l\x1b[4i" "5", {b('5')}},
        // The keypad in application mode types its characters.
        {"keypad Enter and digits", "\x1bOM\x1bOq\x1bOy", {b(13), b('1'), b('9')}},
        {"keypad operators", "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn", text("+-*/.")},
    });
}

// Without the kitty protocol, Esc before a key is Esc and then that key:
// tmux and screen send Esc typed quickly before a key as one Alt+key, and
// the entry "234", Esc, "12" must read 12, not 234 with an Alt+1 dropped.
TEST(KeyDecoder, EscapeBeforeAKeyIsEscThenTheKey) {
    // The first literals are split because \x takes in every hex digit that follows it. Esc is
    // given out as 27 once the next byte cannot go on a sequence, and that byte is then decoded
    // afresh, so Esc Esc [ A is Esc and Up. Esc [ or Esc O followed by nothing, by a control or by
    // another Esc counts as typed, and both bytes come out as keys.
    run_table({
        {"Esc and a digit (Alt+digit)", "\x1b" "5", {b(27), b('5')}},
        {"Esc and the digits of a new entry", "\x1b" "12", {b(27), b('1'), b('2')}},
        {"Esc and a letter (Alt+x)", "\x1bx", {b(27), b('x')}},
        {"Esc and a capital (Alt+Shift+x)", "\x1bX", {b(27), b('X')}},
        {"Esc and a point, minus, equals", "\x1b.\x1b-\x1b=", {b(27), b('.'), b(27), b('-'), b(27), b('=')}},
        {"Esc and a space", "\x1b ", {b(27), b(' ')}},
        {"Esc and Ctrl+C", "\x1b\x03", {b(27), b(3)}},
        {"Esc and Backspace", "\x1b\x7f", {b(27), b(8)}},
        {"Esc and Enter", "\x1b\r", {b(27), b(13)}},
        {"Esc and e acute", "\x1b\xc3\xa9", {b(27), b(0x82)}},
        {"Esc and a character without glyph", "\x1b\xe2\x82\xac", {b(27), unmappable}},
        {"Esc and invalid UTF-8", "\x1b\xff", {b(27), unmappable}},
        {"lone Esc at the end", "\x1b", {b(27)}},
        {"Esc Esc is two Escs", "\x1b\x1b", {b(27), b(27)}},
        {"Esc, Esc and a letter", "\x1b\x1bq", {b(27), b(27), b('q')}},
        {"Esc typed ahead of an arrow key", "\x1b\x1b[A", {b(27), k(up)}},
        {"Esc [ alone is Esc and [", "\x1b[", {b(27), b('[')}},
        {"Esc O alone is Esc and O", "\x1bO", {b(27), b('O')}},
        {"Esc [ then Enter", "\x1b[\r", {b(27), b('['), b(13)}},
        {"Esc O then Tab", "\x1bO\t", {b(27), b('O'), b(9)}},
        {"Esc [ then Esc x", "\x1b[\x1bx", {b(27), b('['), b(27), b('x')}},
    });
}

// A sequence that got past its opening bytes but means nothing gives no key at all, and a letter
// after it shows that decoding resumes at the right byte. The byte that cuts a sequence short is
// not part of it: Esc [ 1 ; 2 followed by 0x03 drops the fragment and still gives Ctrl+C, which
// must not get lost.
TEST(KeyDecoder, UnknownAndMalformedSequencesAreSwallowedWhole) {
    // Too long to be held, so the decoder has to drop bytes as they come and still know where the
    // sequence ends: A is its final byte and goes too, z is a key again.
    const std::string too_long = "\x1b[" + std::string(300, '1') + "Az";
    const std::string long_params = "\x1b[" + std::string(100, ';') + "Az";
    // In the row with +;5u the skipping goes on past the intermediate + and the parameter bytes
    // after it, up to the final u; stopping earlier would make the result depend on where a read
    // ended. The number after a colon is the event type: 3 is a release and gives nothing, 2 is a
    // repeat and counts like a press, so 97;1:2u is the letter a and 1;5:2C is Ctrl+Right.
    run_table({
        {"unknown tilde number", "\x1b[99~x", {b('x')}},
        {"unknown final byte", "\x1b[1;5Xx", {b('x')}},
        {"unknown SS3", "\x1bOZx", {b('x')}},
        {"keypad 5 without Num Lock", "\x1b[E\x1bOE\x1b[Gx", {b('x')}},
        {"cursor position report nobody asked for", "\x1b[12;40Rx", {b('x')}},
        {"a mode report with an intermediate", "\x1b[?1;2$yq", {b('q')}},
        {"SGR mouse report", "\x1b[<0;10;20Mz", {b('z')}},
        {"secondary device attributes", "\x1b[>1;10;0cz", {b('z')}},
        {"paste end without a paste", "\x1b[201~z", {b('z')}},
        {"too many sub-parameters", "\x1b[1:2:3:4:5Az", {b('z')}},
        {"a parameter too large", "\x1b[1;99999999Az", {b('z')}},
        {"a marker among the parameters", "\x1b[1?2Az", {b('z')}},
        {"an intermediate before the final", "\x1b[1 Az", {b('z')}},
        {"cut short by a control byte, which still counts", "\x1b[1;2\x03", {b(3)}},
        {"cut short by Esc, which starts the next key", "\x1b[1;2\x1b[A", {k(up)}},
        {"cut short by a UTF-8 character", "\x1b[1\xc3\xa9", {b(0x82)}},
        {"Linux form cut short", "\x1b[[1", {b('1')}},
        {"an over-long sequence is dropped up to its final byte", too_long, {b('z')}},
        {"an over-long run of separators", long_params, {b('z')}},
        {"an over-long sequence cut short lets the rest through", "\x1b[" + std::string(300, '1') + "\x03z",
         {b(3), b('z')}},
        {"an over-long sequence is skipped alike whole and in pieces", "\x1b[" + std::string(300, '1') + "+;5uz",
         {b('z')}},
        {"a fragment at the end is dropped", "x\x1b[1;5", {b('x')}},
        {"release events are not keys", "\x1b[1;1:3A\x1b[97;1:3u\x1b[3;1:3~z", {b('z')}},
        {"repeat events are keys", "\x1b[97;1:2u\x1b[1;5:2C", {b('a'), k(right, Ctrl)}},
    });
}

// A valid character becomes its CP437 byte if it has one, otherwise a single unmappable item.
// Characters whose glyph sits on a control code are refused: U+263A is glyph 1 and U+2302 glyph
// 0x7F, and passing those on would act as Ctrl+A or DEL.
TEST(KeyDecoder, Utf8Input) {
    // Bad UTF-8 gives one unmappable item for each piece that cannot be a character. E2 82
    // followed by x is one broken start, so one item, and the x still counts. E0 80 AF gives
    // three: E0 needs A0 to BF next, so it fails alone, and 80 and AF are then stray continuation
    // bytes. In the same way ED A0 80 gives three and F4 90 80 80 four.
    run_table({
        {"e acute is CP437 0x82", "\xc3\xa9", {b(0x82)}},
        {"u umlaut, one half, pi", "\xc3\xbc\xc2\xbd\xcf\x80", {b(0x81), b(0xAB), b(0xE3)}},
        {"a box-drawing shade", "\xe2\x96\x91", {b(0xB0)}},
        {"no-break space is 0xFF", "\xc2\xa0", {b(0xFF)}},
        {"euro sign has no glyph", "\xe2\x82\xac", {unmappable}},
        {"an emoji has no glyph", "\xf0\x9f\x98\x80", {unmappable}},
        {"the smiley glyph never types control byte 1", "\xe2\x98\xba", {unmappable}},
        {"the house glyph never types DEL", "\xe2\x8c\x82", {unmappable}},
        {"a C1 control is no raw control byte", "\xc2\x85", {unmappable}},
        {"truncated at the end", "a\xc3", {b('a'), unmappable}},
        {"truncated by ASCII, which still counts", "\xc3(", {unmappable, b('(')}},
        {"three-byte form truncated by ASCII", "\xe2\x82x", {unmappable, b('x')}},
        {"stray continuation byte", "\x80", {unmappable}},
        {"bytes never in UTF-8", "\xfe\xff", {unmappable, unmappable}},
        {"overlong slash", "\xc0\xaf", {unmappable, unmappable}},
        {"overlong three-byte form", "\xe0\x80\xaf", {unmappable, unmappable, unmappable}},
        {"a surrogate", "\xed\xa0\x80", {unmappable, unmappable, unmappable}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {unmappable, unmappable, unmappable, unmappable}},
        {"a lead byte cut short by another character", "\xc3\xc3\xa9", {unmappable, b(0x82)}},
        {"truncated by Esc, which starts the next key", "\xc3\x1b[A", {unmappable, k(up)}},
    });
}

// Inside a paste the decoder gives out characters, Tab and Enter, but no cursor keys or other
// controls: Esc [ A loses its Esc and becomes the text [A. The end marker closes the paste, while
// a second begin marker is text like other sequences. Terminal strings are the exception: they are
// skipped there too, not turned into text.
TEST(KeyDecoder, BracketedPaste) {
    const std::string begin = "\x1b[200~", end = "\x1b[201~";
    // CR LF counts once: 1 CR LF 2 LF 3 CR gives three Enters. expect_decodes also splits between
    // the CR and the LF, so the decoder has to remember a CR from the read before, or the LF would
    // come out as a fourth Enter. The end marker also closes a string that was cut off; otherwise
    // the string would swallow the marker and the paste would stay open.
    run_table({
        {"characters between the markers", begin + "ab" + end, join({{paste_begin}, text("ab"), {paste_end}})},
        {"an empty paste", begin + end, {paste_begin, paste_end}},
        {"controls inside are dropped", begin + "a\x03\x7f\x08" "b" + end, join({{paste_begin}, text("ab"), {paste_end}})},
        {"every line end is one Enter", begin + "1\r\n2\n3\r" + end,
         join({{paste_begin}, text("1\r2\r3\r"), {paste_end}})},
        {"two line feeds are two Enters", begin + "\n\n" + end, join({{paste_begin}, text("\r\r"), {paste_end}})},
        {"Tab is kept", begin + "a\tb" + end, join({{paste_begin}, text("a\tb"), {paste_end}})},
        {"a key sequence inside loses its Esc", begin + "a\x1b[Ab" + end,
         join({{paste_begin}, text("a[Ab"), {paste_end}})},
        {"most of an end marker is text", begin + "\x1b[20x" + end,
         join({{paste_begin}, text("[20x"), {paste_end}})},
        {"a begin marker inside is text", begin + begin + end,
         join({{paste_begin}, text("[200~"), {paste_end}})},
        {"UTF-8 inside", begin + "\xc3\xa9\xe2\x82\xac" + end, {paste_begin, b(0x82), unmappable, paste_end}},
        {"keys decode again after the paste", begin + "x" + end + "\x1b[A\x1b", {paste_begin, b('x'), paste_end, k(up), b(27)}},
        {"Esc typed just before a paste", "\x1b" + begin + "\x1b[A" + end,
         join({{b(27), paste_begin}, text("[A"), {paste_end}})},
        {"a key before the paste", "\x1b[B" + begin + end, {k(down), paste_begin, paste_end}},
        {"a terminal's string inside is skipped", begin + "1\x1b]11;rgb:0/0/0\x07" "2\x1bPx\x1b\\" "3" + end,
         join({{paste_begin}, text("123"), {paste_end}})},
        {"a long string inside is skipped", begin + "1\x1b]" + std::string(300, 'x') + "\x07" "2" + end,
         join({{paste_begin}, text("12"), {paste_end}})},
        {"a string cut off by the end marker", begin + "\x1b]abc" + end, {paste_begin, paste_end}},
        {"a long string cut off by the end marker", begin + "\x1b]" + std::string(300, 'x') + end,
         {paste_begin, paste_end}},
        {"Esc ] and a line end inside is text", begin + "\x1b]1\r" + end, join({{paste_begin}, text("]1\r"), {paste_end}})},
    });
}

// What terminals and multiplexers send unasked, or in answer to queries of
// other programs: never typed text, whole or in pieces.
TEST(KeyDecoder, StringSequencesAreSkippedWhole) {
    const std::string long_body(300, 'x');  // far longer than is held
    // A string opens with Esc and one of ], P, _, ^ or X, and ends at BEL or at Esc and a
    // backslash. The openers are also keys that may be typed after Esc, so the decision waits: P50
    // followed by CR cannot be a string, and the held bytes come out in order as keys. A string
    // broken off by another escape sequence is dropped and that sequence decoded, so an unfinished
    // colour report followed by Esc [ A is just Up. The 5 after a string shows that no byte too
    // many was skipped.
    run_table({
        {"OSC colour report ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07" "5", {b('5')}},
        {"OSC ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\" "5", {b('5')}},
        {"DCS reply (DECRQSS)", "\x1bP1$r0m\x1b\\" "5", {b('5')}},
        {"APC (kitty graphics reply)", "\x1b_Gi=1;OK\x1b\\" "5", {b('5')}},
        {"PM", "\x1b^private\x1b\\" "5", {b('5')}},
        {"SOS", "\x1bXstring\x1b\\" "5", {b('5')}},
        {"an empty string", "\x1b]\x07" "5", {b('5')}},
        {"UTF-8 inside (a window title)", "\x1b]2;caf\xc3\xa9\x07" "5", {b('5')}},
        {"a long string is dropped as it comes", "\x1bP" + long_body + "\x1b\\" "5", {b('5')}},
        {"a long string ended by BEL", "\x1b]" + long_body + "\x07" "5", {b('5')}},
        {"between keys", "1\x1b]11;rgb:0/0/0\x07" "2\x1b[A", {b('1'), b('2'), k(up)}},
        {"a sequence after an unended string ends it", "\x1b]11;rgb\x1b[A", {k(up)}},
        {"two strings in a row", "\x1bPa\x1b\\\x1b]b\x07", {}},
        // The same letters typed after Esc: a line end or a control is never
        // inside a string, and a string that never ends was keys.
        {"Esc then P and an entry", "\x1bP50\r", {b(27), b('P'), b('5'), b('0'), b(13)}},
        {"Esc then ] and Backspace", "\x1b]\x7f", {b(27), b(']'), b(8)}},
        {"Esc then X left alone", "\x1bX12", {b(27), b('X'), b('1'), b('2')}},
        {"Esc then _ and Ctrl+C", "\x1b_\x03", {b(27), b('_'), b(3)}},
    });
}

// The answers about the terminal's colours: palette entries in any of the
// digit widths terminals use.
TEST(KeyDecoder, ColourReplies) {
    const auto entry = [](int index, std::uint32_t rgb) { return DecodedInput::of_palette_colour(index, rgb); };
    // A component is read against its own width and brought to two hex digits: f/800/0 is FF, 80,
    // 00, since f is the full value of one digit and 800 about half of FFF. A bare Esc that ends a
    // string is used up by it and the next Esc starts a new sequence, so Esc Esc [ A after a
    // colour reply gives Up and no Esc key. A reply that does not parse is swallowed without an
    // item, as its digits must not turn into typed ones.
    run_table({
        {"xterm's yellow, ended by BEL", "\x1b]4;3;rgb:cdcd/cdcd/0000\x07", {entry(3, 0xCDCD00)}},
        {"xterm's cube brown, ended by ST", "\x1b]4;130;rgb:afaf/5f5f/0000\x1b\\", {entry(130, 0xAF5F00)}},
        {"two hex digits", "\x1b]4;3;rgb:aa/55/00\x07", {entry(3, 0xAA5500)}},
        {"one and three hex digits", "\x1b]4;3;rgb:f/800/0\x07", {entry(3, 0xFF8000)}},
        {"upper-case digits", "\x1b]4;3;rgb:C0C0/C0C0/0000\x07", {entry(3, 0xC0C000)}},
        {"not rgb: nothing", "\x1b]4;3;#cdcd00\x07" "5", {b('5')}},
        {"a component missing: nothing", "\x1b]4;3;rgb:cd/cd\x07" "5", {b('5')}},
        {"a foreground colour report is no palette entry", "\x1b]10;rgb:ffff/ffff/ffff\x07" "5", {b('5')}},
        {"the whole answer of xterm",
         "\x1b]4;3;rgb:cdcd/cdcd/0000\x07\x1b]4;130;rgb:afaf/5f5f/0000\x07\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
         {entry(3, 0xCDCD00), entry(130, 0xAF5F00), device_attributes}},
        {"rxvt-unicode's answers, each ended by a bare Esc",
         "\x1b]4;3;rgb:cdcd/0000/0000\x1b\x1b]4;130;rgb:afaf/5f5f/0000\x1b\x1b[?1;2c",
         {entry(3, 0xCD0000), entry(130, 0xAF5F00), device_attributes}},
        {"a bare Esc then a key", "\x1b]4;130;rgb:afaf/5f5f/0000\x1b\x1b[A", {entry(130, 0xAF5F00), k(up)}},
        {"a DCS reply means nothing", "\x1bP1$r0;48:5:130m\x1b\\" "5", {b('5')}},
        {"inside a paste, nothing", "\x1b[200~\x1b]4;3;rgb:cd/cd/00\x07\x1b[201~", {paste_begin, paste_end}},
    });
}

// Keys here have the form Esc [ code:shifted:US ; modifiers:event ; text u, with parts left out
// when not needed. Ctrl goes by the US code if there is one, so 1089:1057:99;5 is Ctrl+C on a
// Cyrillic layout: 99 & 31 = 3. Caps Lock adds 64 to the modifier parameter and Num Lock 128:
// 97;65 is the a key with Caps Lock on, hence A, and 57399;129 is a keypad 0 without a modifier in
// the event.
TEST(KeyDecoder, KittyRepliesAndKeys) {
    // Thirty-two parameters are the limit: 1;5 with 30 more is still Ctrl+Right, with 31 more the
    // sequence is swallowed. Without reported text or a shifted key, Shift is applied as on a US
    // keyboard, so 49;2 is an exclamation mark, while 55:47;2 is the slash the terminal named.
    // Ctrl+Shift+C loses its Shift because a control byte has no case; Ctrl+1 has no control byte
    // and keeps its modifier. Esc [ P is F1 only after a flags reply, which is why the F1 row
    // starts with one.
    run_table({
        // Replies to the query.
        {"flags reply", "\x1b[?29u", {flags_reply(29)}},
        {"Esc typed just before the replies", "\x1b\x1b[?0u\x1b[?62c", {b(27), flags_reply(0), device_attributes}},
        {"flags reply of zero", "\x1b[?0u", {flags_reply(0)}},
        {"flags reply and device attributes", "\x1b[?1u\x1b[?62;22c", {flags_reply(1), device_attributes}},
        {"device attributes alone", "\x1b[?64;1;2;6;22c", {device_attributes}},
        {"a broken attributes answer is dropped, whole or split", "\x1b[?62;1\r5", {b(13), b('5')}},
        {"xterm's twelve attributes", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {device_attributes}},
        {"mlterm's eleven attributes", "\x1b[?63;1;2;3;4;6;7;15;18;22;29c", {device_attributes}},
        {"thirty-two parameters, as xterm takes", "\x1b[?64" + repeated(";1", 31) + "c", {device_attributes}},
        {"a key with thirty-two parameters", "\x1b[1;5" + repeated(";0", 30) + "C", {k(right, Ctrl)}},
        {"thirty-three are too many", "\x1b[1;5" + repeated(";0", 31) + "Cz", {b('z')}},
        // Keys with their own codes.
        {"Esc", "\x1b[27u", {b(27)}},
        {"Alt+Esc", "\x1b[27;3u", {b(27, Alt)}},
        {"Enter, Tab, Backspace", "\x1b[13u\x1b[9u\x1b[127u", {b(13), b(9), b(8)}},
        {"Shift+Tab", "\x1b[9;2u", {k(back_tab)}},
        {"Ctrl+C", "\x1b[99;5u", {b(3)}},
        {"Ctrl+Shift+C", "\x1b[99;6u", {b(3)}},
        {"Ctrl+Alt+C", "\x1b[99;7u", {b(3, Alt)}},
        {"Ctrl+A Ctrl+Z", "\x1b[97;5u\x1b[122;5u", {b(1), b(26)}},
        {"Ctrl+2 Ctrl+6 Ctrl+- Ctrl+Space", "\x1b[50;5u\x1b[54;5u\x1b[45;5u\x1b[32;5u", {b(0), b(30), b(31), b(0)}},
        {"Ctrl+[ Ctrl+\\ Ctrl+]", "\x1b[91;5u\x1b[92;5u\x1b[93;5u", {b(27), b(28), b(29)}},
        {"Ctrl+1 has no control byte", "\x1b[49;5u", {b('1', Ctrl)}},
        {"Ctrl on another layout works on the US key", "\x1b[1089:1057:99;5u", {b(3)}},
        {"Alt+a", "\x1b[97;3u", {b('a', Alt)}},
        // Text keys: reported text first, then the shifted key, then a US layout.
        {"plain letter", "\x1b[97u", {b('a')}},
        {"reported text", "\x1b[97;2;65u", {b('A')}},
        {"reported text of another layout", "\x1b[101;1;233u", {b(0x82)}},
        {"reported text without a glyph", "\x1b[1092;1;1092u", {unmappable}},
        {"reported text of two characters", "\x1b[97;1;97:98u", {b('a'), b('b')}},
        {"shifted key reported (German layout: Shift+7 is /)", "\x1b[55:47;2u", {b('/')}},
        {"shift on a US layout", "\x1b[97;2u\x1b[49;2u\x1b[47;2u", {b('A'), b('!'), b('?')}},
        {"Caps Lock on", "\x1b[97;65u", {b('A')}},
        {"space", "\x1b[32u", {b(' ')}},
        {"a character with a glyph", "\x1b[233u", {b(0x82)}},
        // Keys a PC keyboard has that legacy encodings lack.
        {"Pause", "\x1b[57362u", {k(pause)}},
        {"Ctrl+Pause is Ctrl+Break", "\x1b[57362;5u", {k(break_key, Ctrl)}},
        {"Ctrl+PrtSc", "\x1b[57361;5u", {k(print_screen, Ctrl)}},
        {"Ctrl+Scroll Lock, Ctrl+Num Lock", "\x1b[57359;5u\x1b[57360;5u", {k(scroll_lock, Ctrl), k(num_lock, Ctrl)}},
        {"Caps Lock", "\x1b[57358u", {k(caps_lock)}},
        {"left and right Shift", "\x1b[57441;2u\x1b[57447;2u", {k(NamedKey::shift, Shift), k(NamedKey::shift, Shift)}},
        {"left and right Ctrl", "\x1b[57442;5u\x1b[57448;5u", {k(NamedKey::ctrl, Ctrl), k(NamedKey::ctrl, Ctrl)}},
        {"left and right Alt", "\x1b[57443;3u\x1b[57449;3u", {k(NamedKey::alt, Alt), k(NamedKey::alt, Alt)}},
        {"Super, Hyper, Meta, Menu, F13, media keys are nothing", "\x1b[57444;9u\x1b[57445u\x1b[57446u\x1b[57363u\x1b[57376u\x1b[57428uz",
         {b('z')}},
        // The keypad.
        {"keypad digits with Num Lock", "\x1b[57399;129;48u\x1b[57408;129u", {b('0'), b('9')}},
        {"keypad operators and Enter", "\x1b[57413u\x1b[57412u\x1b[57414u", {b('+'), b('-'), b(13)}},
        {"keypad cursor keys without Num Lock", "\x1b[57417u\x1b[57424;5u\x1b[57426u", {k(left), k(end, Ctrl), k(del)}},
        // Functional keys in their legacy forms, with an event type.
        {"Ctrl+Left with event type", "\x1b[1;5:1D", {k(left, Ctrl)}},
        {"Ctrl+Del", "\x1b[3;5~", {k(del, Ctrl)}},
        {"F1 and Shift+F4", "\x1b[?1u\x1b[P\x1b[1;2S", {flags_reply(1), k(f1), k(f4, Shift)}},
        // xterm's modifyOtherKeys form.
        {"Ctrl+C as CSI 27;5;99~", "\x1b[27;5;99~", {b(3)}},
    });
}

// Every row of the decoder's own table, with every modifier form the
// terminals build from it.
TEST(KeyDecoder, EveryTableRowAndItsModifiedForms) {
    // Adds to the modifiers the row has already, so a row that stands for a shifted key keeps its
    // Shift when Ctrl is added.
    const auto with = [](KeyEvent key, std::uint8_t mods) {
        key.mods |= mods;
        return DecodedInput::of(key);
    };
    for (const KeySequence& row : legacy_key_sequences()) {
        const std::string plain = "\x1b" + std::string(row.bytes);
        // The kitty protocol's keys come after the terminal answered its query.
        const bool kitty = row.from == std::string_view{"kitty (keyboard protocol)"};
        // Before the reply Esc [ P means Delete, so a bare kitty form could decode as another key
        // without this answer in front. The answer itself shows up as one more item.
        const std::string answer = kitty ? "\x1b[?1u" : "";
        const Items answered = kitty ? Items{flags_reply(1)} : Items{};
        expect_decodes(row.from, answer + plain, join({answered, {DecodedInput::of(row.key)}}));
        expect_decodes("Esc typed ahead", answer + "\x1b" + plain, join({answered, {b(27), DecodedInput::of(row.key)}}));
        // The row without its introducer: [15~ gives 15~ and, with the ~ cut off below, n = 15.
        // Rows that start with O or [[ match neither flag and are tested only plain and after an
        // Esc.
        const std::string body(row.bytes.substr(1));
        const bool tilde = row.bytes.front() == '[' && row.bytes.back() == '~';
        const bool letter = row.bytes.front() == '[' && row.bytes.size() == 2;
        // mods runs over the seven combinations of three bits and the parameter is one more: mods
        // 5 (Shift+Ctrl) becomes 6, so [15~ is sent as [15;6~. This needs mod_shift, mod_alt and
        // mod_ctrl to be 1, 2 and 4. The kitty answer is not sent here, as the forms with
        // parameters mean the same without it.
        for (std::uint8_t mods = 1; mods < 8; ++mods) {
            const std::string m = std::to_string(mods + 1);
            if (tilde) {
                const std::string n = body.substr(0, body.size() - 1);
                expect_decodes("CSI n;m ~", "\x1b[" + n + ";" + m + "~", {with(row.key, mods)});
            }
            if (letter) {
                expect_decodes("CSI 1;m X", "\x1b[1;" + m + body, {with(row.key, mods)});
                // Event type 1 is a press, so it has to give the same item as no event type.
                expect_decodes("CSI 1;m:1 X", "\x1b[1;" + m + ":1" + body, {with(row.key, mods)});
            }
        }
        if (tilde) {
            const std::string n = body.substr(0, body.size() - 1);
            expect_decodes("rxvt Ctrl", "\x1b[" + n + "^", {with(row.key, Ctrl)});
            expect_decodes("rxvt Shift", "\x1b[" + n + "$", {with(row.key, Shift)});
            expect_decodes("rxvt Ctrl+Shift", "\x1b[" + n + "@", {with(row.key, Ctrl | Shift)});
        }
    }
}

// Of two rows with equal bytes at most one could take effect, and a change to the other would do
// nothing. j starts after i, so a pair is compared once.
TEST(KeyDecoder, TableRowsAreUnique) {
    const auto rows = legacy_key_sequences();
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j) EXPECT_NE(rows[i].bytes, rows[j].bytes) << hex(rows[i].bytes);
}

// Timed scripts: what arrives when, and what a lone Esc becomes.
struct Step {
    // Milliseconds on the decoder's clock, not a delay after the step before; within a row they
    // never go back.
    ClockMs at;
    std::string bytes;  // empty: a tick
};
struct TimedRow {
    std::string name;
    std::vector<Step> steps;
    Items expected;
    std::optional<ClockMs> deadline_after;  // the deadline left at the end
    std::optional<ClockMs> reply_awaited_until = std::nullopt;
};

void run_timed(const std::vector<TimedRow>& rows) {
    for (const TimedRow& row : rows) {
        SCOPED_TRACE(row.name);
        KeyDecoder decoder;
        // Set before the first step, since it decides how long the very first Esc is held.
        if (row.reply_awaited_until) decoder.await_reply_until(*row.reply_awaited_until);
        Items out;
        for (const Step& s : row.steps) {
            if (s.bytes.empty()) decoder.tick(s.at, out);
            else decoder.feed(s.bytes, s.at, out);
        }
        EXPECT_EQ(out, row.expected);
        // A caller would sleep until this time: set too late it delays a lone Esc, and missing it
        // holds the Esc until the next key.
        EXPECT_EQ(decoder.deadline(), row.deadline_after);
    }
}

// Three waits show here. 25 ms covers what may be typed, Esc, Esc [ or Esc P, which come out as
// keys when it ends. 500 ms covers longer fragments such as Esc [ 1 ; or half a UTF-8 character; a
// stale sequence is dropped then. 200 ms of quiet closes a paste whose end marker never came, so
// that later keys are not taken for pasted text.
TEST(KeyDecoder, LoneEscapeTimeout) {
    // A deadline is reached at its own value: the tick at 24 does nothing, the one at 25 gives
    // Esc. It counts from the first byte held, so an Esc at 0 with [ at 10 is still due at 25. A
    // second Esc at 30 finds the first expired, lets it out and is itself due at 55. A paste and a
    // long skipped string count from their last bytes instead: text at 150 moves the paste's end
    // to 350, and xx at 400 moves the string's to 900.
    const std::vector<TimedRow> rows = {
        {"lone Esc waits for its timeout", {{0, "\x1b"}, {24, ""}}, {}, 25},
        {"lone Esc is Esc once its timeout has passed", {{0, "\x1b"}, {25, ""}}, {b(27)}, std::nullopt},
        {"Esc then a letter soon after is Esc and the letter", {{0, "\x1b"}, {10, "a"}}, {b(27), b('a')},
         std::nullopt},
        {"Esc then a letter after the timeout is Esc and the letter", {{0, "\x1b"}, {30, "a"}}, {b(27), b('a')},
         std::nullopt},
        {"Esc resolved by a tick, then the letter", {{0, "\x1b"}, {25, ""}, {26, "a"}}, {b(27), b('a')}, std::nullopt},
        {"a sequence split in time reassembles", {{0, "\x1b["}, {10, "1;5"}, {20, "C"}}, {k(right, Ctrl)}, std::nullopt},
        {"Esc pressed twice, slowly", {{0, "\x1b"}, {30, "\x1b"}}, {b(27)}, 55},
        {"Esc [ waits like a lone Esc", {{0, "\x1b["}, {25, ""}}, {b(27), b('[')}, std::nullopt},
        {"the wait starts when the Esc arrived", {{100, "a\x1b"}}, {b('a')}, 125},
        {"the wait does not restart while the sequence grows", {{0, "\x1b"}, {10, "["}}, {}, 25},
        {"a longer fragment waits longer", {{0, "\x1b[1;"}, {25, ""}}, {}, 500},
        {"a stale fragment is dropped", {{0, "\x1b[1;"}, {500, ""}}, {}, std::nullopt},
        {"half a UTF-8 character waits longer", {{0, "\xc3"}, {100, ""}}, {}, 500},
        {"half a UTF-8 character completed late", {{0, "\xc3"}, {100, "\xa9"}}, {b(0x82)}, std::nullopt},
        {"a pending end marker inside a paste waits longer", {{0, "\x1b[200~\x1b[20"}, {25, ""}}, {paste_begin}, 500},
        {"a paste without its end marker stays open while it is not quiet", {{0, "\x1b[200~12"}, {199, ""}},
         {paste_begin, b('1'), b('2')}, 200},
        {"a paste going on stays open", {{0, "\x1b[200~1"}, {150, "2"}, {300, ""}}, {paste_begin, b('1'), b('2')},
         350},
        {"a paste without its end marker ends, and keys are keys again",
         {{0, "\x1b[200~12"}, {200, ""}, {201, "\x1b[D\x03"}},
         {paste_begin, b('1'), b('2'), paste_end, k(left), b(3)}, std::nullopt},
        {"nothing pending, no deadline", {{0, "abc"}}, text("abc"), std::nullopt},
        {"an over-long sequence is not held while it goes on", {{0, "\x1b[" + std::string(1000, '1')}}, {}, std::nullopt},
        {"Esc P waits like a lone Esc", {{0, "\x1bP"}, {25, ""}}, {b(27), b('P')}, std::nullopt},
        {"a string in pieces waits longer", {{0, "\x1b]11;rgb"}, {100, ":0/0/0\x07"}}, {}, std::nullopt},
        {"a long string whose end never comes ends when the terminal is quiet",
         {{0, "\x1bP" + std::string(100, 'x')}, {500, ""}, {501, "5"}}, {b('5')}, std::nullopt},
        {"a long string going on stays open", {{0, "\x1bP" + std::string(100, 'x')}, {400, "xx"}}, {}, 900},
    };
    run_timed(rows);
}

// A reply on a slow line (a serial line, ssh) comes in pieces with gaps
// longer than a lone Esc waits: while it is awaited it is still one reply.
TEST(KeyDecoder, AwaitedRepliesAreCollectedUpToTheirEnd) {
    // With a reply awaited until 1000, a lone Esc is held until then and not for 25 ms, so a reply
    // coming a byte every 40 ms is put together. Esc alone is still a key at 1000, but a piece
    // that has reached Esc [ ? is dropped, and what arrives after it is keys: 5, 0 and CR give 50
    // and Enter. The dropped piece is remembered for 2 s more: a c at 2000 is taken for its
    // missing final byte, while 1;2c at 5000 is typed text.
    std::vector<TimedRow> rows = {
        {"not awaited, a slow reply is keys", {{0, "\x1b"}, {30, "[?62c"}}, join({{b(27)}, text("[?62c")}),
         std::nullopt},
        {"awaited, one byte at a time, slowly",
         {{0, "\x1b"}, {40, "["}, {80, "?"}, {120, "6"}, {160, "2"}, {200, "c"}}, {device_attributes}, std::nullopt,
         1000},
        {"a lone Esc waits until the reply's time is up", {{0, "\x1b"}, {999, ""}}, {}, 1000, 1000},
        {"and is Esc then", {{0, "\x1b"}, {1000, ""}}, {b(27)}, std::nullopt, 1000},
        // An answer's form (Esc [ ?) broken or cut short is the terminal's,
        // never typed: the piece it came in is dropped, and what came after
        // it is keys, in order.
        {"a reply cut short is dropped at the end of its time", {{0, "\x1b[?6"}, {1000, ""}}, {}, std::nullopt,
         1000},
        {"a malformed reply and the keys typed after it",
         {{0, "\x1b[?62;1;2;3"}, {300, "5"}, {400, "0"}, {500, "\r"}, {600, "10\r"}}, text("50\r10\r"),
         std::nullopt, 1000},
        {"a malformed reply and the keys typed after its time",
         {{0, "\x1b[?62;1;2;3"}, {1000, ""}, {1200, "5"}, {1300, "0\r"}}, text("50\r"), std::nullopt, 1000},
        {"a reply broken by Esc, then the reply", {{0, "\x1b[?62;1"}, {50, "\x1b[?62c"}}, {device_attributes},
         std::nullopt, 1000},
        {"a reply broken by a line end in its own burst", {{0, "\x1b[?62;1\r"}}, {b(13)}, std::nullopt, 1000},
        {"one burst in several reads", {{0, "\x1b[?6"}, {0, "2;1"}, {10, "5\r"}}, {b(13)}, std::nullopt, 1000},
        {"a held reply that became something else", {{0, "\x1b[?62;1;2;3"}, {600, "5"}, {700, "h"}},
         text("5h"), std::nullopt, 1000},
        {"a colour answer broken off and the keys after it",
         {{0, "\x1b]4;130;rgb:afaf/5f5f"}, {300, "5"}, {400, "0\r"}}, text("50\r"), std::nullopt, 1000},
        {"a colour answer unfinished at the end of its time", {{0, "\x1b]4;130;rgb:af"}, {1000, ""}, {1100, "5"}},
         text("5"), std::nullopt, 1000},
        {"the colour answer then the attributes", {{0, "\x1b]4;130;rgb:af/5f/00\x1b\\"}, {50, "\x1b[?62c"}},
         {DecodedInput::of_palette_colour(130, 0xAF5F00), device_attributes}, std::nullopt, 1000},
        // Its rest, come after its time: parameter bytes and its final byte, at once.
        {"the rest 2 s later", {{0, "\x1b[?62;1;2;3"}, {2000, "c"}, {2100, "5"}}, text("5"), std::nullopt, 1000},
        {"the rest after the marker", {{0, "\x1b[?"}, {2000, "62;1c"}, {2100, "5"}}, text("5"), std::nullopt, 1000},
        {"the flags answer's rest", {{0, "\x1b[?1"}, {2000, "u5"}}, text("5"), std::nullopt, 1000},
        {"only the first bytes after it can be its rest", {{0, "\x1b[?62"}, {2000, "5"}, {2100, "c"}}, text("5c"),
         std::nullopt, 1000},
        {"a letter other than its final is a key", {{0, "\x1b[?62"}, {2000, "1a"}}, text("1a"), std::nullopt, 1000},
        // Its rest only while it may still come: 2 s after the answer's time.
        {"a read long after it is keys", {{0, "\x1b[?62"}, {1000, ""}, {5000, "1;2c"}}, text("1;2c"), std::nullopt,
         1000},
        {"a read long after it, with no tick between", {{0, "\x1b[?62"}, {5000, "1c"}}, text("1c"), std::nullopt,
         1000},
        // Split after its Esc: Esc [ and a marker can only go on an answer.
        {"split after its Esc, unfinished", {{0, "\x1b"}, {100, "[?62;1;2;3"}, {1000, ""}}, {}, std::nullopt, 1000},
        {"split after its Esc, and the keys after it", {{0, "\x1b"}, {100, "[?62;1;2;3"}, {300, "5"}, {400, "0\r"}},
         text("50\r"), std::nullopt, 1000},
        {"split after its Esc [", {{0, "\x1b["}, {100, "?62;1;2;3"}, {1000, ""}}, {}, std::nullopt, 1000},
        {"split after its Esc, then whole", {{0, "\x1b"}, {100, "[?62;1;2;3c"}}, {device_attributes}, std::nullopt,
         1000},
        {"split after its Esc, its rest after the answer's time",
         {{0, "\x1b"}, {1000, ""}, {2000, "[?62;1;2;3"}, {2100, "5"}}, {b(27), b('5')}, std::nullopt, 1000},
        {"split after its Esc, its rest in two reads after the answer's time",
         {{0, "\x1b"}, {2000, "[?62;1;2;3"}, {2500, "c"}, {2600, "5"}}, {b(27), b('5')}, std::nullopt, 1000},
        {"a lone Esc, then keys that are no answer", {{0, "\x1b"}, {2000, "[5"}}, join({{b(27)}, text("[5")}),
         std::nullopt, 1000},
        {"a lone Esc, then an answer's form long after", {{0, "\x1b"}, {1000, ""}, {5000, "[?1u"}},
         join({{b(27)}, text("[?1u")}), std::nullopt, 1000},
        {"Esc pressed again after a lone Esc's time is up", {{0, "\x1b"}, {1000, ""}, {1500, "\x1b"}, {1525, ""}},
         {b(27), b(27)}, std::nullopt, 1000},
        // Not awaited (late, or unasked), a broken answer is dropped as well.
        {"a late broken answer and the keys after it", {{2000, "\x1b[?62;1"}, {2100, "5"}, {2200, "\r"}},
         text("5\r"), std::nullopt, 1000},
        {"Esc and a sequence typed slowly", {{0, "1"}, {100, "\x1b"}, {200, "["}, {300, "5"}, {400, "0"}, {500, "\r"}},
         join({text("1"), {b(27)}, text("[50\r")}), std::nullopt, 1000},
        {"an arrow key's bytes after a held Esc", {{0, "\x1b"}, {100, "[A"}}, join({{b(27)}, text("[A")}),
         std::nullopt, 1000},
        {"an arrow key arriving whole is the key", {{100, "\x1b[A"}}, {k(up)}, std::nullopt, 1000},
        {"an unterminated DCS and the keys after it", {{0, "\x1bP1$r"}, {300, "50\r"}},
         join({{b(27)}, text("P1$r50\r")}), std::nullopt, 1000},
        {"an Esc after the reply's time waits as usual", {{1000, "\x1b"}}, {}, 1025, 1000},
    };
    const std::string replies = "\x1b[?1u\x1b[?62;22c";
    for (const ClockMs gap : {ClockMs{30}, ClockMs{100}}) {
        // The 14 bytes have 13 inner split points, which makes 26 more rows with the two gaps.
        // Both gaps are longer than the 25 ms an Esc waits when no reply is expected.
        for (std::size_t at = 1; at < replies.size(); ++at) {
            // The tick comes before the rest at the same moment and must not resolve the held
            // piece; after a split behind the first Esc it would do so if no reply were awaited.
            // The tick at 2000 shows that nothing is left over.
            rows.push_back({"gap " + std::to_string(gap) + " ms after byte " + std::to_string(at),
                            {{0, replies.substr(0, at)}, {gap, ""}, {gap, replies.substr(at)}, {2000, ""}},
                            {flags_reply(1), device_attributes},
                            std::nullopt,
                            1000});
        }
    }
    run_timed(rows);
}

// Keys typed before the program took the terminal were read by its line
// mode, which made each Return a LF: those LFs are Enter, the ones after
// them the control they are.
TEST(KeyDecoder, BytesTypedInLineMode) {
    struct Case {
        const char* name;
        // Counts bytes of input, not keys: in the arrow row Esc [ A takes three of the 4 and the
        // LF the last, so that LF is still Enter.
        std::size_t line_mode;
        std::vector<std::string> reads;
        Items expected;
    };
    // The count can end inside a read: with 3 and 50 LF 10 LF in one read, the first LF is Enter
    // (13) and the second stays 10. It also runs on across reads, as 50 LF 1 and then 0 LF with 6
    // show.
    const Case cases[] = {
        {"four entries typed ahead", 19, {"50\n10\n0.0641\n7.15\n"}, text("50\r10\r0.0641\r7.15\r")},
        {"spread over reads", 6, {"50\n1", "0\n"}, text("50\r10\r")},
        {"a LF after them is a LF", 3, {"50\n", "10\n"}, join({text("50\r10"), {b(10)}})},
        {"the rest of one read after them", 3, {"50\n10\n"}, join({text("50\r10"), {b(10)}})},
        {"a key sequence among them", 4, {"\x1b[A\n"}, {k(up), b(13)}},
        {"none: a LF is a LF", 0, {"50\n"}, join({text("50"), {b(10)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        decoder.read_as_line_mode(c.line_mode);
        Items out;
        for (const std::string& r : c.reads) decoder.feed(r, 0, out);
        decoder.tick(1'000'000, out);
        EXPECT_EQ(out, c.expected);
    }
}

// The constructor argument takes the place of the 25 ms seen above. The [ at 90 does not move the
// deadline, so both bytes come out at 100 and not at 190.
TEST(KeyDecoder, EscapeTimeoutIsAParameter) {
    KeyDecoder decoder(100);
    Items out;
    decoder.feed("\x1b", 0, out);
    EXPECT_EQ(decoder.deadline(), ClockMs{100});
    decoder.feed("[", 90, out);
    EXPECT_EQ(decoder.deadline(), ClockMs{100});
    decoder.tick(100, out);
    EXPECT_EQ(out, (Items{b(27), b('[')}));
}

// 29 is 16 + 8 + 4 + 1. The bit left out is 2, which asks for event types; the decoder drops
// releases anyway, but without the bit the terminal has no reason to send them. The rows above
// with a shifted key or reported text are what the bits 4 and 16 bring in.
TEST(KittyKeys, PushedFlagsAreTheDocumentedOnes) {
    EXPECT_EQ(kitty_push, "\x1b[>29u");
    EXPECT_EQ(kitty_flags & 2, 0) << "event types would bring release events";
}

}  // namespace
}  // namespace dipcalc
