/*
 * Drives a KeyboardInput by direct calls and checks what comes out of it: keys through peek_key
 * and take_key, requests through take_request. Pressed keys are queued or turned into requests as
 * they come, while those between begin_paste and end_paste are gathered and reach the queue
 * together or not at all. The cases stand in tables, and a fresh InputRig is built for each, so no
 * key, request or beep carries over from one case to the next. Looking at the queue by taking
 * empties it, so the order of the checks matters.
 */
#include "terminal/keys/keyboard_input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dipcalc {
namespace {

using KeyWaitEnd = KeyboardInput::KeyWaitEnd;

KeyEvent byte(char c) { return KeyEvent::of_byte(static_cast<std::uint8_t>(c)); }

// The beep callback holds the address of this rig, so a rig must stay where it was built: a copy
// would go on counting in the original.
struct InputRig {
    int beeps = 0;
    KeyboardInput input{[this] { ++beeps; }};

    void paste(const std::vector<KeyEvent>& keys) {
        input.begin_paste();
        for (const KeyEvent& k : keys) input.press(k);
        input.end_paste();
    }
    // Counts by taking, so the queue is empty afterwards and a second call gives 0. It counts
    // keys, not the bytes they place: a Tab is 1 here.
    std::size_t queued() {
        std::size_t n = 0;
        while (input.take_key()) ++n;
        return n;
    }
};

std::vector<KeyEvent> keys_of(const std::string& text) {
    std::vector<KeyEvent> keys;
    for (const char c : text) keys.push_back(byte(c));
    return keys;
}

// Takes the left side by value and appends to that copy, so tab and enter can be used in many sums
// without changing.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A pasted line is measured in the bytes the line editor places: a Tab
// places blanks up to the next multiple of 8, the Right arrow one blank.
struct PasteCase {
    const char* name;
    std::vector<KeyEvent> keys;
    bool taken;
};

// Both stand above paste_cases because objects at namespace scope in one file are built from top
// to bottom, and the table copies them while it is built.
const std::vector<KeyEvent> tab{byte('\t')};
const std::vector<KeyEvent> enter{byte('\r')};

// The limit is 255 bytes a line. 31 Tabs place 31 * 8 = 248 blanks, so 7 more characters fit and 8
// do not. After 247 characters a Tab only reaches 248, after 248 it reaches 256. In the last row
// 32 Tabs after Enter place 256 blanks; if the 4 digits before Enter still counted, the first Tab
// would place 4 and the sum of 252 would pass.
const PasteCase paste_cases[] = {
    {"255 characters", keys_of(std::string(255, '1')), true},
    {"256 characters", keys_of(std::string(256, '1')), false},
    {"40 Tabs place 320 blanks", keys_of(std::string(40, '\t')), false},
    {"31 Tabs and 7 characters place 255 bytes", keys_of(std::string(31, '\t') + "1234567"), true},
    {"31 Tabs and 8 characters place 256 bytes", keys_of(std::string(31, '\t') + "12345678"), false},
    {"a Tab after 247 characters places one blank", keys_of(std::string(247, '1')) + tab, true},
    {"a Tab after 248 characters places 8 blanks", keys_of(std::string(248, '1')) + tab, false},
    {"the Right arrow places a blank",
     keys_of(std::string(255, '1')) + std::vector<KeyEvent>{KeyEvent::of_key(NamedKey::right)}, false},
    {"a key that places nothing", keys_of(std::string(255, '1')) + std::vector<KeyEvent>{KeyEvent::of_key(NamedKey::left)},
     true},
    {"Enter starts a new line", keys_of(std::string(200, '1')) + enter + keys_of(std::string(255, '2')), true},
    {"a Tab's blanks count from the line's start", keys_of("1234") + enter + keys_of(std::string(32, '\t')), false},
};

TEST(KeyboardInput, APasteIsTakenWholeOrRefusedWhole) {
    for (const PasteCase& c : paste_cases) {
        SCOPED_TRACE(c.name);
        InputRig r;
        r.paste(c.keys);
        // A refusal must leave no key behind, not even the ones that would still have fitted, and
        // it beeps once for the paste, not once for each key over the limit.
        EXPECT_EQ(r.queued(), c.taken ? c.keys.size() : 0U);
        EXPECT_EQ(r.beeps, c.taken ? 0 : 1);
    }
}

// A paste refused, or discarded while it is gathered: the rest of it is
// dropped as it arrives, and the keys after it are keys.
struct DroppedPasteCase {
    const char* name;
    std::size_t before;  // pasted keys before the rest
    bool discarded;      // the typed-ahead keys are discarded then
    int beeps;
};

// 1000 bytes are far over the 255 that a line takes, so that paste is refused; its one beep shows
// that the bytes after the refusal stay silent. In the second row a single byte is within the
// limit, so only the discard can have dropped the paste, and that makes no sound.
const DroppedPasteCase dropped_paste_cases[] = {
    {"the rest of a refused paste", 1000, false, 1},
    {"the rest of a paste discarded while it is gathered", 1, true, 0},
};

TEST(KeyboardInput, TheRestOfADroppedPasteIsDropped) {
    for (const DroppedPasteCase& c : dropped_paste_cases) {
        SCOPED_TRACE(c.name);
        InputRig r;
        r.input.begin_paste();
        for (std::size_t i = 0; i < c.before; ++i) r.input.press(byte('1'));
        if (c.discarded) r.input.discard_typed_ahead();
        // This byte belongs to the paste that was already dropped. If the drop also ended the
        // gathering, it would be queued as a typed key and come out before the '4'.
        r.input.press(byte('2'));
        r.input.end_paste();
        r.input.press(byte('4'));
        EXPECT_EQ(r.input.take_key(), byte('4'));
        EXPECT_EQ(r.input.take_key(), std::nullopt);
        EXPECT_EQ(r.beeps, c.beeps);
    }
}

TEST(KeyboardInput, AWaitEndsOnlyOnceThePasteIsWhole) {
    InputRig r;
    // The mark is read before the paste begins, so that its keys would count as arrived since then
    // if they were reported one by one.
    const std::uint64_t mark = r.input.arrivals();
    r.input.begin_paste();
    r.input.press(byte('1'));
    EXPECT_FALSE(r.input.arrived_since(mark));
    EXPECT_EQ(r.input.peek_key(), nullptr) << "a paste is not handed over in part";
    r.input.end_paste();
    EXPECT_TRUE(r.input.arrived_since(mark));
}

TEST(KeyboardInput, RequestsHaveABound) {
    InputRig r;
    // The 20 presses have to reach the capacity for the last check to hold: with a capacity above
    // 20 the loop below would count 20 and the test would fail.
    for (int i = 0; i < 20; ++i) r.input.press(KeyEvent::of_key(NamedKey::break_key, mod_ctrl));
    int requests = 0;
    while (r.input.take_request()) ++requests;
    EXPECT_EQ(requests, static_cast<int>(KeyboardInput::pending_requests_capacity));
    EXPECT_EQ(r.input.peek_key(), nullptr) << "break is not a key";
}

// What arrives while the key wait reads more, one item per read.
enum class Arrival : std::uint8_t { bare_shift, pause_key, letter, break_request, without_glyph };

// The arrival that should end the wait is the last of its list, so reads equals the length of the
// list in these cases.
struct KeyWaitCase {
    const char* name;
    std::vector<Arrival> arrivals;
    KeyWaitEnd end;
    std::size_t reads;  // how many reads the wait made
};

const KeyWaitCase key_wait_cases[] = {
    {"a letter", {Arrival::letter}, KeyWaitEnd::key_press, 1},
    {"a bare Shift does not count", {Arrival::bare_shift, Arrival::letter}, KeyWaitEnd::key_press, 2},
    {"a pause request does not count", {Arrival::pause_key, Arrival::letter}, KeyWaitEnd::key_press, 2},
    {"a break from outside", {Arrival::bare_shift, Arrival::break_request}, KeyWaitEnd::break_request, 2},
    {"a character without a glyph", {Arrival::without_glyph}, KeyWaitEnd::character_without_glyph, 1},
};

TEST(KeyboardInput, KeyWaitSaysWhatEndedIt) {
    for (const KeyWaitCase& c : key_wait_cases) {
        SCOPED_TRACE(c.name);
        InputRig r;
        // A key and a break request are already there when the wait starts. Were either accepted
        // as its end, the wait would return with no read made and the count of reads would not
        // match.
        r.input.press(byte('x'));  // typed before the wait
        r.input.request(Request::break_key);
        std::size_t reads = 0;
        const auto read_more = [&] {
            // Reached only when the last arrival did not end the wait. The exception makes such a
            // case fail instead of reading past the end of the list.
            if (reads == c.arrivals.size()) throw std::runtime_error("the wait went on");
            // The index moves on before the arrival is delivered, so the count includes the read
            // that ends the wait.
            switch (c.arrivals[reads++]) {
                case Arrival::bare_shift: r.input.press(KeyEvent::of_key(NamedKey::shift)); break;
                case Arrival::pause_key: r.input.press(KeyEvent::of_key(NamedKey::pause)); break;
                case Arrival::letter: r.input.press(byte('k')); break;
                case Arrival::break_request: r.input.request(Request::break_key); break;
                case Arrival::without_glyph: r.input.character_without_glyph(); break;
            }
        };
        EXPECT_EQ(r.input.wait_for_key_press(read_more), c.end);
        EXPECT_EQ(reads, c.reads);
        // Neither the 'x' from before the wait nor the 'k' that ended it may turn up later as
        // typed input. The check below says the same of the requests, including a pause asked for
        // during the wait.
        EXPECT_EQ(r.input.peek_key(), nullptr) << "nothing of the wait is kept";
        EXPECT_EQ(r.input.take_request(), std::nullopt);
    }
}

// What ends a run of the full-wave check's engine: a break request, or the
// line editor's Ctrl+C typed ahead; no other key or request, and nothing
// once the program has taken them.
TEST(KeyboardInput, ABreakWaitsAsARequestOrAsCtrlCTypedAhead) {
    // The two ways to break are kept in different places: Ctrl+Break becomes a request, while
    // Ctrl+C is byte 3 among the queued keys, so holds_break has to look at both. Pause also
    // becomes a request, which shows that the kind of request matters and not just that one waits.
    const struct {
        const char* name;
        std::vector<KeyEvent> keys;
        bool waits;
    } cases[] = {
        {"Ctrl+Break", {KeyEvent::of_key(NamedKey::break_key, mod_ctrl)}, true},
        {"Ctrl+C after digits", {byte('4'), byte('\x03')}, true},
        {"digits and Enter", {byte('4'), byte('\r')}, false},
        {"Pause", {KeyEvent::of_key(NamedKey::pause)}, false},
        {"Ctrl+PrtSc", {KeyEvent::of_key(NamedKey::print_screen, mod_ctrl)}, false},
    };
    for (const auto& c : cases) {
        InputRig rig;
        for (const KeyEvent& k : c.keys) rig.input.press(k);
        EXPECT_EQ(rig.input.holds_break(), c.waits) << c.name;
        while (rig.input.take_request()) {
        }
        // Called to empty the key queue; the count is of no use here. Together with the loop above
        // it removes both kinds of waiting break before the second check.
        rig.queued();
        EXPECT_FALSE(rig.input.holds_break()) << c.name << ", taken";
    }
}

}  // namespace
}  // namespace dipcalc
