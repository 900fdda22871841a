/*
 * Checks how KeyboardWatcher sorts a key before it becomes typed input: see answers with a
 * verdict, pass on or consumed, and for some keys with a request to break, toggle the pause or
 * toggle the printer echo. The watcher learns through set_pause_mode whether the program is
 * paused, and that changes its answer to the same key. The first test looks at single keys, with a
 * new watcher for each row. The other two lead one watcher through a sequence, because its answer
 * also depends on what it saw earlier in the same pause.
 */
#include "terminal/keys/keyboard_watcher.h"

#include <gtest/gtest.h>

namespace dipcalc {
namespace {

using Verdict = KeyboardWatcher::Verdict;
using Seen = KeyboardWatcher::Seen;

constexpr std::uint8_t Shift = mod_shift, Alt = mod_alt, Ctrl = mod_ctrl;

KeyEvent named(NamedKey k, std::uint8_t mods = mod_none) { return KeyEvent::of_key(k, mods); }
KeyEvent byte(char c, std::uint8_t mods = mod_none) { return KeyEvent::of_byte(static_cast<std::uint8_t>(c), mods); }

// The answers that the tests expect, each a verdict with or without a request. Seen is compared as
// a whole, so a right verdict with a wrong request fails too.
const Seen passed{Verdict::pass_on, std::nullopt};
const Seen swallowed{Verdict::consumed, std::nullopt};
const Seen breaks{Verdict::consumed, Request::break_key};
// Starting and ending a pause give the same request, a toggle. Which of the two it means depends
// on the pause mode at that moment.
const Seen pauses{Verdict::consumed, Request::pause_toggle};
// The one answer here that both passes the key on and carries a request.
const Seen echo_passed{Verdict::pass_on, Request::printer_echo_toggle};

struct WatcherRow {
    const char* name;
    bool pause_mode;
    KeyEvent key;
    Seen expected;
};

TEST(KeyboardWatcher, VerdictTable) {
    // While running, Ctrl with Break, Pause or Scroll Lock breaks, and Ctrl with Num Lock pauses;
    // Shift held as well makes no difference to Break, but Alt turns these into keys that are
    // swallowed without a request. While paused, the meaning of a key no longer counts: Ctrl+Break
    // and Ctrl+PrtSc give only the toggle. Insert is treated as a lock key then, so it is
    // swallowed, although it is typed input while running. The end of input is passed on in both
    // modes.
    const WatcherRow rows[] = {
        // Running.
        {"a letter is typed input", false, byte('a'), passed},
        {"Ctrl+C is the editor's, not the watcher's", false, byte(3), passed},
        {"Esc", false, byte(27), passed},
        {"an arrow key", false, named(NamedKey::left, Ctrl), passed},
        {"Insert", false, named(NamedKey::insert), passed},
        {"end of redirected input", false, KeyEvent::end_of_input(), passed},
        {"Ctrl+Break breaks", false, named(NamedKey::break_key, Ctrl), breaks},
        {"Ctrl+Shift+Break breaks", false, named(NamedKey::break_key, Ctrl | Shift), breaks},
        {"Ctrl+Pause breaks", false, named(NamedKey::pause, Ctrl), breaks},
        {"Ctrl+Scroll Lock breaks", false, named(NamedKey::scroll_lock, Ctrl), breaks},
        {"Ctrl+Alt+Break does nothing", false, named(NamedKey::break_key, Ctrl | Alt), swallowed},
        {"Ctrl+Alt+Scroll Lock does nothing", false, named(NamedKey::scroll_lock, Ctrl | Alt), swallowed},
        {"Pause pauses", false, named(NamedKey::pause), pauses},
        {"Shift+Pause pauses", false, named(NamedKey::pause, Shift), pauses},
        {"Ctrl+Num Lock pauses", false, named(NamedKey::num_lock, Ctrl), pauses},
        {"Alt+Pause does nothing", false, named(NamedKey::pause, Alt), swallowed},
        {"Ctrl+Alt+Num Lock does nothing", false, named(NamedKey::num_lock, Ctrl | Alt), swallowed},
        {"Ctrl+PrtSc toggles printer echo and is passed on", false, named(NamedKey::print_screen, Ctrl), echo_passed},
        {"PrtSc alone types nothing", false, named(NamedKey::print_screen), swallowed},
        {"Shift alone is not typed input", false, named(NamedKey::shift, Shift), swallowed},
        {"Ctrl alone is not typed input", false, named(NamedKey::ctrl, Ctrl), swallowed},
        {"Alt alone is not typed input", false, named(NamedKey::alt, Alt), swallowed},
        {"Num Lock is not typed input", false, named(NamedKey::num_lock), swallowed},
        {"Scroll Lock is not typed input", false, named(NamedKey::scroll_lock), swallowed},
        {"Caps Lock is not typed input", false, named(NamedKey::caps_lock), swallowed},
        // Paused: any key but a shift or lock key ends the pause, and only that.
        {"paused: a letter ends the pause", true, byte('a'), pauses},
        {"paused: Enter ends the pause", true, byte(13), pauses},
        {"paused: Ctrl+C ends the pause", true, byte(3), pauses},
        {"paused: F1 ends the pause", true, named(NamedKey::f1), pauses},
        {"paused: Alt+x ends the pause", true, byte('x', Alt), pauses},
        {"paused: Pause ends the pause", true, named(NamedKey::pause), pauses},
        {"paused: Ctrl+Break ends the pause, no break", true, named(NamedKey::break_key, Ctrl), pauses},
        {"paused: Ctrl+Scroll Lock ends the pause like Ctrl+Break", true, named(NamedKey::scroll_lock, Ctrl), pauses},
        {"paused: Ctrl+PrtSc ends the pause, echo unchanged", true, named(NamedKey::print_screen, Ctrl), pauses},
        {"paused: Shift does not", true, named(NamedKey::shift, Shift), swallowed},
        {"paused: Ctrl does not", true, named(NamedKey::ctrl, Ctrl), swallowed},
        {"paused: Alt does not", true, named(NamedKey::alt, Alt), swallowed},
        {"paused: Insert does not", true, named(NamedKey::insert), swallowed},
        {"paused: Caps Lock does not", true, named(NamedKey::caps_lock), swallowed},
        {"paused: Num Lock does not", true, named(NamedKey::num_lock), swallowed},
        {"paused: Scroll Lock does not", true, named(NamedKey::scroll_lock), swallowed},
        {"paused: end of redirected input is passed on", true, KeyEvent::end_of_input(), passed},
    };
    for (const WatcherRow& row : rows) {
        // A watcher remembers that a key has already ended the pause, so one shared by all rows
        // would make the result of a row depend on those above it.
        KeyboardWatcher watcher;
        watcher.set_pause_mode(row.pause_mode);
        EXPECT_EQ(watcher.see(row.key), row.expected) << row.name;
    }
}

TEST(KeyboardWatcher, PauseModeFollowsTheBreakPoll) {
    KeyboardWatcher watcher;
    // Seeing the Pause key gives the request but does not change the mode of the watcher. That is
    // why the 'a' that follows is still typed input.
    EXPECT_EQ(watcher.see(named(NamedKey::pause)), pauses);
    // Until the poll takes the request, the watcher is not paused.
    EXPECT_EQ(watcher.see(byte('a')), passed);
    // The caller sets the mode once it has acted on the request; from here on the same 'a' asks
    // for the end of the pause.
    watcher.set_pause_mode(true);
    EXPECT_EQ(watcher.see(byte('a')), pauses);
    watcher.set_pause_mode(false);
    EXPECT_EQ(watcher.see(byte('a')), passed);
}

// Keys read together with the one that ends a pause are typed, as on a PC
// keyboard where the program takes the request between two key presses: a
// burst must not toggle the pause once per key.
TEST(KeyboardWatcher, OnlyTheFirstKeyOfABurstEndsThePause) {
    KeyboardWatcher watcher;
    watcher.set_pause_mode(true);
    EXPECT_EQ(watcher.see(byte('a')), pauses);
    // The mode is still paused here, as nobody has called set_pause_mode since the 'a'. The
    // watcher has to know by itself that the toggle was already asked for: a second one would
    // pause the program again.
    EXPECT_EQ(watcher.see(byte('b')), passed);
    // Byte 3 shows that this also holds for Ctrl+C, which must reach the editor as a key.
    EXPECT_EQ(watcher.see(byte(3)), passed);
    // The mode goes off and on again as it does around a real second pause. After that the first
    // key must ask for the end once more, so what the watcher remembers lasts for one pause only.
    watcher.set_pause_mode(false);
    EXPECT_EQ(watcher.see(named(NamedKey::pause)), pauses);
    watcher.set_pause_mode(true);
    EXPECT_EQ(watcher.see(byte('c')), pauses) << "a new pause waits for its own key";
}

}  // namespace
}  // namespace dipcalc
