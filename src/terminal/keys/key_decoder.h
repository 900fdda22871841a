// Turns the bytes a terminal sends into keys: legacy escape sequences of the
// common terminals, the kitty keyboard protocol, bracketed paste and UTF-8.
// A pure state machine: time comes in as an argument, so a lone Esc is told
// from the start of a sequence by a timeout, never by where a read ended.
//
// String sequences a terminal or a multiplexer may send (DCS Esc P, OSC
// Esc ], APC Esc _, PM Esc ^, SOS Esc X, each up to ST Esc \ or BEL) are
// skipped whole at any time; a long one is not held while it goes on. Esc
// and one of those letters followed by a line end or another control, or by
// nothing within the stale timeout, were keys typed after Esc and stay keys.
// While the reply to a query is awaited, a sequence arriving in pieces is
// collected up to its end, however slow the line, until the reply's time is
// up. Only a well-formed reply is taken that way: a sequence broken off, one
// still unfinished when the time is up, and one that became something else
// only because it was held for the reply are Esc and then their bytes as
// keys, so nothing typed meanwhile is lost. A sequence in the form of an
// answer (Esc [ and a private marker, or a palette answer while answers are
// awaited) is never keys: when it is broken so, the burst it came in is
// dropped and the bytes that came after that burst are keys; the first
// bytes after one dropped unfinished are its rest if they can only be that
// and come within 2 s of its time. An answer's Esc (or Esc [) may come
// apart from the rest: while answers are awaited, the bytes that make it an
// answer's form ([ and a marker) are of its burst, however late they come
// within its time; after its time, a lone Esc it left is a key and they are
// still its rest, within the same 2 s.
// A string ended by a bare Esc that another Esc follows (rxvt-unicode's
// answers) is whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/character_set.h"
#include "terminal/keys/decoded_input.h"

namespace dipcalc {

struct SequenceScan;

// A time on the injected clock, in milliseconds (SystemCalls::now_ms on a terminal).
using ClockMs = std::int64_t;

class KeyDecoder {
public:
    // escape_timeout: how long a lone Esc (or Esc [ / Esc O) waits for the
    // rest of a sequence. stale_timeout: how long any longer incomplete item
    // (a sequence cut short, half a UTF-8 character) waits before it is dropped.
    // paste_timeout: a paste whose end marker never comes ends after this
    // long without a byte (a terminal sends a paste in one burst), so the
    // keys typed after it are keys again.
    explicit KeyDecoder(ClockMs escape_timeout = 25, ClockMs stale_timeout = 500, ClockMs paste_timeout = 200);

    // Bytes as read from the terminal at time `now`; appends every complete
    // item, keeps an incomplete tail.
    void feed(std::string_view bytes, ClockMs now, std::vector<DecodedInput>& out);
    // Resolves a pending lone Esc (or a stale incomplete sequence) once its timeout has passed.
    void tick(ClockMs now, std::vector<DecodedInput>& out);
    // When tick must run next, if something is pending.
    std::optional<ClockMs> deadline() const;

    // A reply to a query may come until `until`: an incomplete sequence
    // begun before then waits for the rest until then at least.
    void await_reply_until(ClockMs until) { reply_until_ = until; }
    // Part of an item is held, waiting for the rest.
    bool holds_incomplete_item() const { return !pending_.empty(); }

    // The character set of the bytes above 127: UTF-8 unless told otherwise
    // (a terminal in a Latin-1 locale sends one byte per character).
    void read_characters_in(const CharacterSet& set) { characters_ = set; }

    // The next `bytes` to come were typed while the terminal was still in
    // its line mode, whose ICRNL made Return a LF: in them a LF is Enter.
    // After them a LF is the control it is.
    void read_as_line_mode(std::size_t bytes) { line_mode_bytes_ = bytes; }

    // The terminal answered the kitty flags query: its Esc [ P is F1, not st's Delete.
    bool kitty_flags_replied() const { return kitty_protocol_; }

private:
    // What of an answer left unfinished has come: its rest may follow.
    enum class AnswerRest : std::uint8_t { none, after_escape, after_parameters };

    // Decodes one item from the front of pending_. Returns the bytes used, or
    // 0 when the item is incomplete (never 0 when at_end).
    std::size_t decode_one(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out);
    std::size_t decode_escape(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out);
    // Esc [ or Esc O and what follows, scanned once for the three below.
    std::size_t decode_control_sequence(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out);
    // The same, for a sequence begun while a reply is awaited: returns 1 after
    // the Esc key where the bytes are no reply, 0 to decode as usual.
    std::size_t refuse_as_reply(const SequenceScan& scan, bool at_end, std::vector<DecodedInput>& out) const;
    // An answer's form (Esc [ ?) broken off, or unfinished at its end: the
    // bytes dropped, 0 to decode as usual.
    std::size_t drop_broken_answer(std::string_view bytes, const SequenceScan& scan, bool at_end);
    std::size_t answer_burst(std::size_t answer_end) const;  // the bytes of it to drop
    // The bytes read at `now` that are the rest of an answer left unfinished.
    std::size_t answer_rest(std::string_view bytes, ClockMs now);
    // The bytes fed after the `held` ones make an answer's form of them.
    bool goes_on_awaited_answer(std::size_t held) const;
    void expect_answer_rest(AnswerRest after);
    bool became_other_than_reply(const SequenceScan& scan) const;
    bool awaited_colour_answer(std::string_view bytes) const;
    std::size_t decode_paste(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out);
    std::size_t decode_string(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out);
    std::size_t skip_string(std::string_view bytes, bool at_end);
    // One typed character above 127: returns the bytes used, 0 if incomplete.
    std::size_t decode_character(std::string_view bytes, bool at_end, std::vector<DecodedInput>& out) const;
    // `front_since`: when the first item of pending_ began to arrive.
    void drain(bool at_end, ClockMs front_since, std::vector<DecodedInput>& out);
    bool waits_for_escape() const;
    ClockMs pending_deadline() const;  // when the incomplete tail is resolved
    ClockMs usual_deadline() const;    // the same, when no reply is awaited

    CharacterSet characters_;
    ClockMs escape_timeout_;
    ClockMs stale_timeout_;
    ClockMs paste_timeout_;
    ClockMs last_feed_ = 0;
    std::size_t line_mode_bytes_ = 0;
    std::string pending_;
    ClockMs pending_since_ = 0;
    bool in_paste_ = false;  // bytes read as pasted text; the paste itself is the keyboard input's
    bool paste_after_cr_ = false;
    bool skipping_sequence_ = false;  // the rest of an over-long sequence is being dropped
    bool skipping_string_ = false;    // the rest of a long string sequence is being dropped
    ClockMs reply_until_ = 0;
    // The item being decoded began while a reply was awaited; the first item
    // held has waited past its usual time only for the reply.
    bool item_awaited_ = false;
    bool front_overdue_ = false;
    bool kitty_protocol_ = false;  // the terminal answered the kitty flags query
    std::size_t decoding_at_ = 0;  // where in pending_ the item being decoded begins
    std::size_t front_burst_ = 0;  // the bytes of pending_ that came in one burst with its first item
    // An answer was left unfinished (after its Esc, or dropped after its
    // parameters): the next bytes may be its rest, until answer_rest_until_.
    AnswerRest answer_rest_ = AnswerRest::none;
    ClockMs answer_rest_until_ = 0;
    ClockMs resolving_at_ = 0;  // when the tail being resolved was due
};

}  // namespace dipcalc
