#include "terminal/keys/key_decoder.h"

#include <algorithm>
#include <utility>

#include "terminal/keys/colour_replies.h"
#include "terminal/keys/control_sequence.h"
#include "terminal/keys/key_sequences.h"
#include "terminal/keys/utf8_input.h"

namespace dipcalc {

namespace {

constexpr char esc = '\x1b';
constexpr std::string_view paste_end_marker = "\x1b[201~";

// Backspace arrives as DEL (0x7F) or BS (0x08); both are Backspace, byte 8.
KeyEvent single_byte_key(std::uint8_t b, std::uint8_t mods) {
    return KeyEvent::of_byte(b == 0x7F ? 8 : b, mods);
}

// A sequence starting at bytes[0] == Esc, bytes[1] == '[' or 'O'; `scan`
// is that of the bytes after them.
std::size_t decode_sequence(std::string_view bytes, const SequenceScan& scan, bool at_end,
                            std::vector<DecodedInput>& out, bool& too_long, bool kitty_protocol) {
    using Status = SequenceScan::Status;
    // Esc [ or Esc O that starts no sequence is Esc typed before that key.
    const auto escape_alone = [&] {
        out.push_back(DecodedInput::of(KeyEvent::of_byte(27)));
        return std::size_t{1};
    };
    switch (scan.status) {
        case Status::too_long:
            too_long = true;  // the rest of its parameters are skipped as they come
            return 2 + scan.length;
        case Status::incomplete:
            if (!at_end) return 0;
            // Any longer fragment is dropped.
            return scan.length == 0 && scan.sequence.marker == 0 ? escape_alone() : bytes.size();
        case Status::broken:
            return scan.length == 0 ? escape_alone() : 2 + scan.length;
        case Status::complete: break;
    }
    interpret_sequence(scan.sequence, out, kitty_protocol);
    return 2 + scan.length;
}

bool is_introducer(char c) { return c == '[' || c == 'O'; }

// Esc [ and a private marker: the form of a terminal's answer (device
// attributes, kitty flags), never of a key.
bool is_answer_form(const ControlSequence& seq) {
    return seq.introducer == '[' && seq.marker != 0 && seq.marker != '[';
}

bool is_answer_marker(char c) { return c >= '<' && c <= '?'; }

// Esc, Esc [, or Esc [ and a private marker at the front of `bytes`.
bool opens_answer(std::string_view bytes) {
    return bytes[0] == esc && (bytes.size() < 2 || bytes[1] == '[') &&
           (bytes.size() < 3 || is_answer_marker(bytes[2]));
}

// A reply split by a gap of up to 2 s: its rest may come this long after
// the time the answer was given.
constexpr ClockMs answer_rest_time = 2000;

// The final bytes of the answers the program asks for: device attributes, kitty flags.
constexpr std::string_view answer_finals = "cu";

// The rest of an answer whose first part was dropped: parameter bytes and
// the answer's final byte, at the front of `bytes`. Returns its length, or 0.
std::size_t rest_of_answer(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    return i < bytes.size() && answer_finals.find(bytes[i]) != std::string_view::npos ? i + 1 : 0;
}

bool is_reply(const DecodedInput& item) {
    return item.kind == DecodedInput::Kind::kitty_flags_reply || item.kind == DecodedInput::Kind::device_attributes_reply;
}

// DCS, OSC, APC, PM and SOS: Esc and one of these starts a string sequence.
bool starts_string(char c) { return c == 'P' || c == ']' || c == '_' || c == '^' || c == 'X'; }

constexpr char bel = '\x07';
// A string this long is the terminal's, not keys typed after Esc: the rest
// is dropped as it comes instead of being held.
constexpr std::size_t max_held_string = 64;

// A control byte other than the string's own ends (BEL, Esc): never part of
// a string a terminal sends, so the bytes before it were typed keys.
bool foreign_to_string(std::uint8_t b) { return (b < 0x20 && b != bel && b != esc) || b == 0x7F; }

}  // namespace

std::size_t KeyDecoder::decode_character(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out) const {
    std::optional<char32_t> ch;
    std::size_t length = 1;
    if (characters_.utf8) {
        const Utf8Step step = decode_utf8(bytes, at_end);
        if (step.length == 0) return 0;
        ch = step.ch;
        length = step.length;
    } else {
        ch = characters_.character_of(static_cast<std::uint8_t>(bytes[0]));
    }
    out.push_back(ch ? DecodedInput::of_character(*ch, mod_none)
                     : DecodedInput::of(DecodedInput::Kind::unmappable_character));
    return length;
}

KeyDecoder::KeyDecoder(ClockMs escape_timeout, ClockMs stale_timeout, ClockMs paste_timeout)
    : escape_timeout_(escape_timeout), stale_timeout_(stale_timeout), paste_timeout_(paste_timeout) {}

std::size_t KeyDecoder::decode_one(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out) {
    if (skipping_sequence_) {
        const auto b = static_cast<std::uint8_t>(bytes[0]);
        if (b >= 0x20 && b <= 0x3F) return 1;
        skipping_sequence_ = false;
        if (b >= 0x40 && b <= 0x7E) return 1;
    }
    if (skipping_string_) {
        if (const std::size_t skipped = skip_string(bytes, at_end)) return skipped;
        if (skipping_string_) return 0;
    }
    if (in_paste_) return decode_paste(bytes, at_end, out);
    const auto b = static_cast<std::uint8_t>(bytes[0]);
    if (b >= 0x80) return decode_character(bytes, at_end, out);
    if (b == esc) return decode_escape(bytes, at_end, out);
    out.push_back(DecodedInput::of(single_byte_key(b, mod_none)));
    return 1;
}

std::size_t KeyDecoder::decode_escape(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out) {
    if (bytes.size() == 1) {
        if (!at_end) return 0;
        // Held for an answer that did not come in its time: a key, and the
        // answer's form after it would be the answer's rest.
        if (item_awaited_) expect_answer_rest(AnswerRest::after_escape);
        out.push_back(DecodedInput::of(KeyEvent::of_byte(27)));
        return 1;
    }
    if (is_introducer(bytes[1])) return decode_control_sequence(bytes, at_end, out);
    if (starts_string(bytes[1])) return decode_string(bytes, at_end, out);
    // Without the kitty protocol Alt+key and Esc typed quickly before a key
    // send the same bytes, and a multiplexer (tmux, screen) turns the second
    // into the first: Esc is always a key of its own, so it never swallows the
    // key after it. The kitty protocol reports Alt in its own sequences.
    out.push_back(DecodedInput::of(KeyEvent::of_byte(27)));
    return 1;
}

// A complete sequence held past its usual time only for the reply, which
// means no reply: it became what it is only because it was held.
bool KeyDecoder::became_other_than_reply(const SequenceScan& scan) const {
    if (scan.status != SequenceScan::Status::complete || !front_overdue_) return false;
    std::vector<DecodedInput> meaning;
    interpret_sequence(scan.sequence, meaning, kitty_protocol_);
    return std::none_of(meaning.begin(), meaning.end(), is_reply);
}

std::size_t KeyDecoder::refuse_as_reply(const SequenceScan& scan, bool at_end, std::vector<DecodedInput>& out) const {
    using Status = SequenceScan::Status;
    const bool refused = scan.status == Status::broken || (scan.status == Status::incomplete && at_end) ||
                         became_other_than_reply(scan);
    if (!refused) return 0;
    out.push_back(DecodedInput::of(KeyEvent::of_byte(27)));
    return 1;
}

// The bytes to drop of an answer broken so: what came in one burst with the
// item being decoded is the terminal's; what came after it, keys.
// `answer_end`: where the answer's own bytes end (its breaking byte, or all
// of it when unfinished).
std::size_t KeyDecoder::answer_burst(std::size_t answer_end) const {
    const std::size_t held = decoding_at_ == 0 ? std::min(front_burst_, pending_.size()) : pending_.size();
    return std::min(held - decoding_at_, answer_end);
}

std::size_t KeyDecoder::drop_broken_answer(std::string_view bytes, const SequenceScan& scan, bool at_end) {
    using Status = SequenceScan::Status;
    if (!is_answer_form(scan.sequence)) return 0;
    const bool unfinished = scan.status == Status::incomplete && at_end;
    const bool other = item_awaited_ && became_other_than_reply(scan);
    if (scan.status != Status::broken && !unfinished && !other) return 0;
    const std::size_t dropped = answer_burst(unfinished ? bytes.size() : 2 + scan.length);
    // Its rest may still come, once its time is up.
    if (unfinished && dropped == bytes.size()) expect_answer_rest(AnswerRest::after_parameters);
    return dropped;
}

void KeyDecoder::expect_answer_rest(AnswerRest after) {
    answer_rest_ = after;
    answer_rest_until_ = resolving_at_ + answer_rest_time;
}

std::size_t KeyDecoder::answer_rest(std::string_view bytes, ClockMs now) {
    const AnswerRest after = std::exchange(answer_rest_, AnswerRest::none);
    if (after == AnswerRest::none || now >= answer_rest_until_) return 0;
    if (after == AnswerRest::after_parameters) return rest_of_answer(bytes);
    // After its Esc: [ and a marker are the answer's, up to where it breaks off.
    if (bytes.size() < 2 || bytes[0] != '[') return 0;
    const SequenceScan scan = scan_control_sequence('[', bytes.substr(1));
    if (!is_answer_form(scan.sequence)) return 0;
    if (scan.status == SequenceScan::Status::incomplete) expect_answer_rest(AnswerRest::after_parameters);
    if (scan.status == SequenceScan::Status::too_long) skipping_sequence_ = true;
    return 1 + scan.length;
}

// Esc or Esc [ held while answers are awaited, made an answer's form by the
// bytes after them: a terminal's answer on a slow line, never keys.
bool KeyDecoder::goes_on_awaited_answer(std::size_t held) const {
    return held <= 2 && pending_since_ < reply_until_ && opens_answer(std::string_view{pending_}.substr(0, 3));
}

std::size_t KeyDecoder::decode_control_sequence(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out) {
    const SequenceScan scan = scan_control_sequence(bytes[1], bytes.substr(2));
    if (!in_paste_) {
        if (const std::size_t dropped = drop_broken_answer(bytes, scan, at_end)) return dropped;
    }
    if (item_awaited_ && !in_paste_) {
        if (const std::size_t escape = refuse_as_reply(scan, at_end, out)) return escape;
    }
    bool too_long = false;
    const std::size_t first_item = out.size();
    const std::size_t used = decode_sequence(bytes, scan, at_end, out, too_long, kitty_protocol_);
    if (too_long) skipping_sequence_ = true;
    const auto flags_reply = [](const DecodedInput& item) { return item.kind == DecodedInput::Kind::kitty_flags_reply; };
    if (std::any_of(out.begin() + static_cast<std::ptrdiff_t>(first_item), out.end(), flags_reply)) kitty_protocol_ = true;
    if (out.size() > first_item && out.back().kind == DecodedInput::Kind::paste_begin) {
        in_paste_ = true;
        paste_after_cr_ = false;
    }
    return used;
}

std::size_t KeyDecoder::decode_paste(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out) {
    const auto b = static_cast<std::uint8_t>(bytes[0]);
    if (b == esc) {
        const std::size_t n = std::min(bytes.size(), paste_end_marker.size());
        if (bytes.substr(0, n) == paste_end_marker.substr(0, n)) {
            if (n == paste_end_marker.size()) {
                in_paste_ = false;
                out.push_back(DecodedInput::of(DecodedInput::Kind::paste_end));
                return n;
            }
            if (!at_end) return 0;
        }
        paste_after_cr_ = false;
        // A string a terminal sends in the middle is skipped there too.
        if (bytes.size() > 1 && starts_string(bytes[1])) return decode_string(bytes, at_end, out);
        return 1;  // a control inside a paste is dropped
    }
    const bool after_cr = paste_after_cr_;
    paste_after_cr_ = b == '\r';
    // Every line end of the pasted text (CR, LF or CR LF) is one Enter.
    if (b == '\r' || (b == '\n' && !after_cr)) {
        out.push_back(DecodedInput::of(KeyEvent::of_byte(13)));
        return 1;
    }
    if (b == '\t') {
        out.push_back(DecodedInput::of(KeyEvent::of_byte(9)));
        return 1;
    }
    if (b < 0x20 || b == 0x7F) return 1;
    if (b < 0x80) {
        out.push_back(DecodedInput::of(KeyEvent::of_byte(b)));
        return 1;
    }
    const std::size_t used = decode_character(bytes, at_end, out);
    if (used == 0) paste_after_cr_ = after_cr;
    return used;
}

// A string sequence from its Esc: held whole while it is short, and dropped
// at its end. Returns 0 while it is incomplete.
std::size_t KeyDecoder::decode_string(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out) {
    const auto typed_keys = [&] {
        // Inside a paste the Esc is a control like any other and dropped.
        if (!in_paste_) out.push_back(DecodedInput::of(KeyEvent::of_byte(27)));
        return std::size_t{1};  // the bytes after the Esc are decoded as keys
    };
    // A reply to one of the program's questions means something; any other string nothing.
    const auto ended = [&](std::size_t body_end, std::size_t used) {
        if (!in_paste_) interpret_string_sequence(bytes[1], bytes.substr(2, body_end - 2), out);
        return used;
    };
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b == bel) return ended(i, i + 1);
        if (b == esc) {
            if (i + 1 == bytes.size()) return at_end ? i : 0;
            if (bytes[i + 1] == '\\') return ended(i, i + 2);  // ST
            // rxvt-unicode ends its answers with a bare Esc, the next answer's Esc after it.
            if (bytes[i + 1] == esc) return ended(i, i + 1);
            return i;  // a new sequence ends it
        }
        if (foreign_to_string(b)) return awaited_colour_answer(bytes) ? answer_burst(i) : typed_keys();
        if (i - 2 == max_held_string) {
            skipping_string_ = true;
            return i;
        }
    }
    if (!at_end) return 0;
    return awaited_colour_answer(bytes) ? answer_burst(bytes.size()) : typed_keys();
}

// A palette answer (OSC 4 ;) begun while the answers are awaited: the
// terminal's, broken off or not.
bool KeyDecoder::awaited_colour_answer(std::string_view bytes) const {
    return item_awaited_ && !in_paste_ && bytes.substr(1).starts_with("]4;");
}

// Inside a long string: drops bytes up to its end. Returns the bytes used;
// 0 with the string still open when its end may be the Esc held, or 0 with
// the string ended when this byte is not part of it.
std::size_t KeyDecoder::skip_string(std::string_view bytes, bool at_end) {
    const auto b = static_cast<std::uint8_t>(bytes[0]);
    if (b == bel) {
        skipping_string_ = false;
        return 1;
    }
    if (b == esc) {
        if (bytes.size() == 1 && !at_end) return 0;
        skipping_string_ = false;
        return bytes.size() > 1 && bytes[1] == '\\' ? 2 : 0;
    }
    if (foreign_to_string(b)) {
        skipping_string_ = false;
        return 0;
    }
    return 1;
}

void KeyDecoder::drain(bool at_end, ClockMs front_since, std::vector<DecodedInput>& out) {
    std::size_t start = 0;
    item_awaited_ = front_since < reply_until_;
    while (start < pending_.size()) {
        decoding_at_ = start;
        const std::size_t used = decode_one(std::string_view{pending_}.substr(start), at_end, out);
        if (used == 0) break;
        start += used;
        // The items after the first began with this feed.
        item_awaited_ = last_feed_ < reply_until_;
        front_overdue_ = false;
    }
    pending_.erase(0, start);
}

void KeyDecoder::feed(std::string_view bytes, ClockMs now, std::vector<DecodedInput>& out) {
    tick(now, out);
    // The first bytes after an answer left unfinished: its rest, if they can only be that.
    bytes.remove_prefix(answer_rest(bytes, now));
    if (bytes.empty()) return;
    const std::size_t held = pending_.size();
    // Held this long only because a reply is awaited: from here on the held
    // bytes count as the reply only if they become one.
    if (held != 0 && pending_since_ < reply_until_ && now >= usual_deadline()) front_overdue_ = true;
    pending_.append(bytes);
    const std::size_t before = pending_.size();
    const std::size_t line_mode = std::min(line_mode_bytes_, bytes.size());
    const auto fed = pending_.begin() + static_cast<std::ptrdiff_t>(before - bytes.size());
    std::replace(fed, fed + static_cast<std::ptrdiff_t>(line_mode), '\n', '\r');
    line_mode_bytes_ -= line_mode;
    // A terminal sends an answer in one burst: bytes that follow the held
    // ones within the escape timeout came with them.
    const bool same_burst = now - last_feed_ < escape_timeout_ || goes_on_awaited_answer(held);
    if (held == 0 || (front_burst_ == held && same_burst)) front_burst_ = pending_.size();
    last_feed_ = now;
    drain(false, held != 0 ? pending_since_ : now, out);
    const bool tail_is_new = held == 0 || pending_.size() < before;
    if (!pending_.empty() && tail_is_new) {
        pending_since_ = now;
        front_burst_ = pending_.size();
    }
    if (pending_.empty()) front_overdue_ = false;
}

void KeyDecoder::tick(ClockMs now, std::vector<DecodedInput>& out) {
    if (!pending_.empty() && now >= pending_deadline()) {
        resolving_at_ = pending_deadline();
        drain(true, pending_since_, out);
    }
    if (in_paste_ && pending_.empty() && now >= last_feed_ + paste_timeout_) {
        in_paste_ = false;
        out.push_back(DecodedInput::of(DecodedInput::Kind::paste_end));
    }
    // A string whose end never comes ends when the terminal falls quiet.
    if (skipping_string_ && pending_.empty() && now >= last_feed_ + stale_timeout_) skipping_string_ = false;
}

std::optional<ClockMs> KeyDecoder::deadline() const {
    if (!pending_.empty()) return pending_deadline();
    if (in_paste_) return last_feed_ + paste_timeout_;
    if (skipping_string_) return last_feed_ + stale_timeout_;
    return std::nullopt;
}

ClockMs KeyDecoder::usual_deadline() const {
    return pending_since_ + (waits_for_escape() ? escape_timeout_ : stale_timeout_);
}

ClockMs KeyDecoder::pending_deadline() const {
    const bool awaited = !in_paste_ && pending_since_ < reply_until_ && pending_[0] == esc;
    return awaited ? std::max(usual_deadline(), reply_until_) : usual_deadline();
}

// Esc, and Esc with the introducer of a sequence or a string, may be keys of
// their own (Esc, then [ or P) or the start of a sequence: these wait only
// briefly.
bool KeyDecoder::waits_for_escape() const {
    if (in_paste_ || skipping_string_) return false;
    if (pending_ == "\x1b") return true;
    return pending_.size() == 2 && pending_[0] == esc && (is_introducer(pending_[1]) || starts_string(pending_[1]));
}

}  // namespace dipcalc
