/*
 * Feeds scripted terminal bytes to the terminal device and checks what comes out: keys in the
 * typed-ahead queue, requests such as break or pause, beeps, or an ending when the terminal is
 * gone. Input enters through a blocking wait, through collect_input while the program draws, or
 * through the keyboard negotiation at the start, which must tell the terminal's replies from
 * typing. The rig joins the device to a fake system, a recording display and a session. Time is
 * the fake's clock, so that gaps and time limits can be checked to the millisecond.
 */
#include "posix/terminal_device.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/expected_ending.h"
#include "terminal_rig.h"

namespace dipcalc {
namespace {

using testing::FakeSystemCalls;
using testing::RecordingDisplay;
using ReadKind = FakeSystemCalls::Read::Kind;

using TerminalFixture = testing::TerminalRig;

// The cast keeps a char above 0x7F from becoming negative where char is signed.
KeyEvent byte(char c) { return KeyEvent::of_byte(static_cast<std::uint8_t>(c)); }

struct WaitCase {
    const char* name;
    // One string is one read, so the places where a sequence is cut are part of the case.
    std::vector<std::string> reads;
    std::vector<KeyEvent> keys;  // queued after one wait
};

const WaitCase wait_cases[] = {
    {"keys of one read arrive together", {"ab\r"}, {byte('a'), byte('b'), byte('\r')}},
    {"a paste split over reads is handed over whole", {"\x1b[200~ab", "c\x1b[2", "01~"},
     {byte('a'), byte('b'), byte('c')}},
    {"a paste whose end marker never comes is handed over", {"\x1b[200~ab"}, {byte('a'), byte('b')}},
    {"a lone Esc becomes the Esc key after its timeout", {"\x1b"}, {byte('\x1b')}},
    {"an arrow split over reads", {"\x1b[", "D"}, {KeyEvent::of_key(NamedKey::left)}},
    {"Ctrl+C is a key for the line editor", {"\x03"}, {byte('\x03')}},
};

TEST(TerminalDevice, OneWaitQueuesWhatArrived) {
    for (const WaitCase& c : wait_cases) {
        SCOPED_TRACE(c.name);
        TerminalFixture f;
        for (const std::string& r : c.reads) f.sys.type(r);
        // A single wait must suffice for a row made of several reads: it may not return in the
        // middle of a paste or an escape sequence, yet it has to give up on an end marker that
        // never comes.
        f.device.wait_for_input(f.screen, true);
        EXPECT_EQ(f.queued(), c.keys);
        EXPECT_TRUE(f.display.last_cursor_visible);
        EXPECT_TRUE(f.device.groups_typed_ahead());
    }
}

struct RequestCase {
    const char* name;
    std::string bytes;
    // Requests and keys travel separately: a request can be taken without emptying the key queue.
    // Ctrl+PrtSc is the row that fills both.
    std::vector<Request> requests;
    std::vector<KeyEvent> keys;
};

const RequestCase request_cases[] = {
    {"Ctrl+Pause (kitty) is a break request, not a key", "\x1b[57362;5u", {Request::break_key}, {}},
    {"Pause (kitty) is a pause request", "\x1b[57362u", {Request::pause_toggle}, {}},
    {"Ctrl+PrtSc is a request and a key", "\x1b[57361;5u", {Request::printer_echo_toggle},
     {KeyEvent::of_key(NamedKey::print_screen, mod_ctrl)}},
};

TEST(TerminalDevice, WatcherRequestsArriveWhileTheProgramDraws) {
    for (const RequestCase& c : request_cases) {
        SCOPED_TRACE(c.name);
        TerminalFixture f;
        f.sys.type(c.bytes);
        f.device.collect_input();
        std::vector<Request> requests;
        while (auto r = f.device.take_request()) requests.push_back(*r);
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(f.queued(), c.keys);
        EXPECT_EQ(f.display.shows, 0) << "collecting input draws nothing";
    }
}

TEST(TerminalDevice, KeysAfterAPasteWithoutItsEndMarkerAreKeys) {
    TerminalFixture f;
    f.sys.type("\x1b[200~1");
    f.device.wait_for_input(f.screen, true);
    // queued() also empties the queue, which is why the second check below does not see the 1
    // again.
    EXPECT_EQ(f.queued(), std::vector<KeyEvent>{byte('1')});
    // The first wait has closed the unfinished paste. Were it still open, the arrow and Ctrl+C
    // would be taken as pasted text, and the user could no longer break.
    f.sys.type("\x1b[D\x03");
    f.device.wait_for_input(f.screen, true);
    EXPECT_EQ(f.queued(), (std::vector<KeyEvent>{KeyEvent::of_key(NamedKey::left), byte('\x03')}));
}

// The typed-ahead queue holds 4096 keys; a paste comes whole or not at all.
struct BoundCase {
    const char* name;
    std::vector<std::string> reads;  // each collected while the program draws
    // Counts keys, not the blanks they place: 31 Tabs are 31 keys, though the limit on a line's
    // length counts them as 31 * 8 = 248 blanks.
    std::size_t keys;                // queued in the end
    // A beep marks a run of refused input, not a key: of 5000 keys 904 are dropped, then 10 more
    // from the next read, and one beep covers them all.
    int beeps;
};

std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

// Each line adds its \r to the count. 2100 lines of "1" make 4200 keys, over the 4096 although no
// line is long; 50 lines of "2" make 100, which after 4000 typed keys is 4 too many.
std::string lines_of(std::size_t count, const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += line + "\r";
    return text;
}

const BoundCase bound_cases[] = {
    {"typed keys that fit", {std::string(4096, '1')}, 4096, 0},
    {"typed keys past the bound: one beep for the run", {std::string(5000, '1'), std::string(10, '1')}, 4096, 1},
    {"a paste with a line of 255 bytes", {pasted(std::string(255, '1') + "\r" + std::string(255, '2'))}, 511, 0},
    {"a paste with a line of 256 bytes is refused", {pasted("1\r" + std::string(256, '2') + "\r3")}, 0, 1},
    {"a paste of 40 Tabs places 320 blanks: refused", {pasted(std::string(40, '\t'))}, 0, 1},
    {"a paste of 31 Tabs places 248 blanks", {pasted(std::string(31, '\t'))}, 31, 0},
    {"a paste that does not fit is refused", {pasted(lines_of(2100, "1"))}, 0, 1},
    {"a refused paste still arriving beeps once", {"\x1b[200~" + std::string(300, '1'), std::string(300, '1'), "\x1b[201~"},
     0, 1},
    {"keys after a refused paste are keys", {pasted(std::string(300, '1')) + "42"}, 2, 1},
    {"a paste needs room for all of it", {std::string(4000, '1') + pasted(lines_of(50, "2"))}, 4000, 1},
};

TEST(TerminalDevice, TypedAheadQueueHasABound) {
    for (const BoundCase& c : bound_cases) {
        SCOPED_TRACE(c.name);
        TerminalFixture f;
        for (const std::string& r : c.reads) {
            // One collect_input need not take a long string whole, so it is repeated until the
            // script is used up.
            f.sys.type(r);
            while (!f.sys.reads.empty()) f.device.collect_input();
        }
        EXPECT_EQ(f.queued().size(), c.keys);
        EXPECT_EQ(f.display.beeps, c.beeps);
    }
}

TEST(TerminalDevice, ABeepForEachRunOfDroppedKeys) {
    TerminalFixture f;
    f.sys.type(std::string(4100, '1'));
    while (!f.sys.reads.empty()) f.device.collect_input();
    // Reading the queue here makes room again and so ends the first run of dropped keys. The next
    // 4 keys that do not fit are a new run with its own beep.
    EXPECT_EQ(f.queued().size(), 4096U);
    f.sys.type(std::string(4100, '2'));
    while (!f.sys.reads.empty()) f.device.collect_input();
    EXPECT_EQ(f.queued().size(), 4096U);
    EXPECT_EQ(f.display.beeps, 2);
}

TEST(TerminalDevice, CollectInputNeverBlocks) {
    TerminalFixture f;
    EXPECT_NO_THROW(f.device.collect_input());  // the fake throws on a wait for ever
    EXPECT_EQ(f.device.peek_key(), nullptr);
}

TEST(TerminalDevice, PausedWaitBlocksUntilNewInputEvenWithKeysQueued) {
    TerminalFixture f;
    f.sys.type("x");
    f.device.collect_input();
    // The x queued before the pause must neither end the wait nor be lost. The key that resumes is
    // reported as a request through take_request, and x is still there for the program afterwards.
    f.device.set_pause_mode(true);
    f.sys.type("\x1b[57441u").type("q");  // bare Shift, then a letter
    f.device.wait_for_input(f.screen, false);
    EXPECT_EQ(f.device.take_request(), Request::pause_toggle);
    EXPECT_EQ(f.queued(), std::vector<KeyEvent>{byte('x')}) << "the resuming key is not typed";
}

struct GoneCase {
    const char* name;
    ReadKind how;
};

const GoneCase gone_cases[] = {
    {"read gives EIO", ReadKind::io_error},
    {"read gives end of file", ReadKind::end_of_file},
};

TEST(TerminalDevice, TerminalThatWentAwayEndsAsAHangUp) {
    for (const GoneCase& c : gone_cases) {
        SCOPED_TRACE(c.name);
        TerminalFixture f;
        f.sys.then(c.how);
        const ProgramEnding e = testing::expected_ending([&] { f.device.wait_for_input(f.screen, true); });
        EXPECT_EQ(e.kind, EndingKind::signal);
        EXPECT_EQ(e.signal_number, SIGHUP);
        // A terminal that hung up keeps polling as readable, so a loop that ignored the result of
        // the read would run for ever; the count of polls bounds it.
        EXPECT_LE(f.sys.polls, 2) << "no spinning";
    }
}

struct NegotiationCase {
    const char* name;
    std::vector<std::string> replies;
    // Whether the kitty keyboard protocol is switched on, which also decides whether the restore
    // string has to switch it off.
    bool pushed;
    long long waited_at_least;
    // Milliseconds on the fake's clock. Rows that give 0 here demand that the wait ends on the
    // last byte of the reply; without any reply it must last between 200 and 250.
    long long waited_at_most = 250;
};

const NegotiationCase negotiation_cases[] = {
    {"flags and attributes: the flags are pushed", {"\x1b[?0u\x1b[?62;22c"}, true, 0},
    {"replies split", {"\x1b[?0", "u\x1b[?6", "2c"}, true, 0},
    {"attributes alone: not supported, no waiting for more", {"\x1b[?62;22c"}, false, 0},
    {"xterm's twelve attributes end the wait at once", {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"}, false, 0, 0},
    {"and after the flags", {"\x1b[?0u\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"}, true, 0, 0},
    {"no answer: the start waits a bounded time", {}, false, 200},
};

// The replies on a slow line: pieces with gaps longer than a lone Esc waits.
TEST(TerminalDevice, SlowRepliesAreReadToTheirEnd) {
    const std::string replies = "\x1b[?1u\x1b[?62;22c";
    // Cuts the 14 bytes of the two replies at each inner position, so both pieces hold at least
    // one byte. With the gaps of 30 and 300 ms the end arrives after 330 ms, later than a terminal
    // that says nothing is waited for: a reply that has begun extends the wait.
    for (std::size_t at = 1; at < replies.size(); ++at) {
        SCOPED_TRACE("a gap after byte " + std::to_string(at));
        TerminalFixture f;
        f.sys.pause(30).type(replies.substr(0, at)).pause(300).type(replies.substr(at));
        f.device.negotiate_keyboard(f.out);
        EXPECT_TRUE(f.device.kitty_keyboard());
        EXPECT_EQ(f.device.peek_key(), nullptr) << "no reply leaks as keys";
        EXPECT_TRUE(f.sys.reads.empty()) << "every reply read";
    }
}

TEST(TerminalDevice, AReplyThatNeverEndsHoldsTheStartForABoundedTime) {
    TerminalFixture f;
    // The flags reply is complete, but the attributes reply lacks its final c, the byte the wait
    // is looking for.
    f.sys.type("\x1b[?1u\x1b[?6");
    const long long start = f.sys.clock;
    f.device.negotiate_keyboard(f.out);
    EXPECT_EQ(f.sys.clock - start, 1500) << "a reply begun is read for 1.5 s from the query, no longer";
    // What has an answer's form (Esc [ ?) is the terminal's, never typed keys.
    EXPECT_EQ(f.queued(), std::vector<KeyEvent>{});
}

// A terminal's malformed reply must not swallow what is typed after it.
TEST(TerminalDevice, KeysTypedAfterAMalformedReplyAreKept) {
    TerminalFixture f;
    // The malformed reply has no final byte, so the digits typed next look like more of its
    // parameters. They come after 300 ms and 400 ms, well inside the time a begun reply is
    // allowed.
    f.sys.type("\x1b[?62;1;2;3").pause(300).type("5").pause(100).type("0\r");
    f.device.negotiate_keyboard(f.out);
    f.device.collect_input();
    const std::vector<KeyEvent> keys = f.queued();
    // Just the last three keys are checked, so what becomes of the malformed bytes is left open.
    // The assertion also keeps keys.end() - 3 inside the vector.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(std::vector<KeyEvent>(keys.end() - 3, keys.end()), (std::vector<KeyEvent>{byte('5'), byte('0'), byte('\r')}));
}

TEST(TerminalDevice, KittyKeyboardIsPushedOnlyWhenTheTerminalAnswers) {
    for (const NegotiationCase& c : negotiation_cases) {
        SCOPED_TRACE(c.name);
        TerminalFixture f;
        for (const std::string& r : c.replies) f.sys.type(r);
        const long long start = f.sys.clock;
        f.device.negotiate_keyboard(f.out);
        EXPECT_EQ(f.device.kitty_keyboard(), c.pushed);
        // The order of the queries matters: the attributes request goes last, so its reply closes
        // the wait, and if no flags came before it the protocol is not supported.
        EXPECT_NE(f.sys.written.find("\x1b[?u\x1b[c"), std::string::npos);
        EXPECT_NE(f.sys.written.find("\x1b[?2004h"), std::string::npos);
        EXPECT_EQ(f.sys.written.find(kitty_push) != std::string::npos, c.pushed);
        // Push and pop must go together: a push without its pop would leave the shell with kitty
        // key codes after the program ends, and a pop without a push would touch a state that is
        // not the program's.
        EXPECT_EQ(f.session.restore_string().find(kitty_pop) != std::string::npos, c.pushed);
        EXPECT_GE(f.sys.clock - start, c.waited_at_least);
        EXPECT_LE(f.sys.clock - start, c.waited_at_most);
        EXPECT_EQ(f.device.peek_key(), nullptr) << "replies are not keys";
        EXPECT_TRUE(f.sys.reads.empty()) << "every reply read";
    }
}

// With few colours the terminal is asked about its palette before the
// attributes request, and what it said reaches the display.
TEST(TerminalDevice, APaletteQueryForAFewColoursDisplay) {
    struct Case {
        const char* name;
        std::string replies;
        TerminalPalette palette;
    };
    // The replies differ in form: components of four or two hex digits, ended by BEL or by Esc \.
    // Both come out as 8 bits each, so cdcd/cdcd/0000 gives 0xCDCD00 and aa/55/00 gives 0xAA5500.
    // An entry that was not answered stays empty.
    const Case cases[] = {
        {"xterm", "\x1b]4;3;rgb:cdcd/cdcd/0000\x07\x1b]4;130;rgb:afaf/5f5f/0000\x07\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
         {0xCDCD00, 0xAF5F00}},
        {"an 8-colour terminal", "\x1b]4;3;rgb:aa/55/00\x1b\\\x1b[?62c", {0xAA5500, std::nullopt}},
        {"no palette answers", "\x1b[?1;2c", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalFixture f;
        f.display.asks_palette = true;
        f.sys.type(c.replies);
        f.device.negotiate_keyboard(f.out);
        EXPECT_NE(f.sys.written.find("\x1b[?u\x1b]4;3;?\x1b\\\x1b]4;130;?\x1b\\\x1b[c"), std::string::npos);
        EXPECT_EQ(f.display.palette, c.palette);
        EXPECT_EQ(f.device.peek_key(), nullptr) << "replies are not keys";
    }
    TerminalFixture f;
    f.sys.type("\x1b[?62c");
    f.device.negotiate_keyboard(f.out);
    EXPECT_EQ(f.sys.written.find("\x1b]4;"), std::string::npos) << "not asked where colours are not few";
    // No palette was handed over at all, unlike the row without answers above, where the display
    // is given one with both entries empty.
    EXPECT_EQ(f.display.palette, std::nullopt);
}

TEST(TerminalDevice, TypingDuringTheQueryIsKept) {
    TerminalFixture f;
    // The key and the reply come in one read, so they have to be separated by their form, not by
    // when they arrive.
    f.sys.type("5\x1b[?62c");
    f.device.negotiate_keyboard(f.out);
    EXPECT_EQ(f.queued(), std::vector<KeyEvent>{byte('5')});
}

TEST(TerminalDevice, KeyWaitIgnoresTypedAheadAndBareModifiers) {
    TerminalFixture f;
    f.sys.type("typed before");
    f.device.discard_typed_ahead();
    // Each type() is a read of its own: the two bare modifiers are passed over, k ends the wait,
    // and "after" stays unread for whoever reads next.
    f.sys.type("\x1b[57441u").type("\x1b[57442u").type("k").type("after");
    f.device.wait_for_key_press();
    EXPECT_EQ(f.sys.reads.size(), 1U) << "the wait ended at the k";
    EXPECT_EQ(f.device.peek_key(), nullptr) << "the key is not kept";
}

TEST(TerminalDevice, KeyWaitEndsAtABreakFromOutside) {
    TerminalFixture f;
    f.sys.type("\x1b[57441u");  // a bare Shift before the break does not end the wait
    // The break is already pending when the wait starts. It is used up as the wait's result; left
    // as a request, it would break the program a second time later on.
    std::raise(SIGINT);
    EXPECT_EQ(f.device.wait_for_key_press(), KeyboardInput::KeyWaitEnd::break_request);
    EXPECT_EQ(f.device.take_request(), std::nullopt) << "the break that ended the wait is not kept";
}

TEST(TerminalDevice, CharacterWithoutAGlyphBeeps) {
    TerminalFixture f;
    f.sys.type("\xE2\x82\xAC");  // the euro sign is not in code page 437
    // The three bytes are one character in UTF-8, so there is one beep and not three, and nothing
    // is queued in its place.
    f.device.collect_input();
    EXPECT_EQ(f.display.beeps, 1);
    EXPECT_EQ(f.device.peek_key(), nullptr);
}

}  // namespace
}  // namespace dipcalc
