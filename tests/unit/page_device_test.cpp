/*
 * Drives a PageDevice on a fake page. A test sends pieces of input to the page, lets the device
 * take them by collecting or by waiting, and then looks at the keys queued, the requests raised
 * and the beeps sounded. Named keys and pastes arrive as terminal escape sequences, so the device
 * has to decode them as a terminal program would.
 */
#include "browser/page_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/page_display.h"
#include "browser/print_job.h"
#include "fake_page_bridge.h"

namespace dipcalc {
namespace {

// The page's device as run_in_page builds it, on the fake bridge.
struct PageRig {
    // Members are built in the order declared, so display, printer and step_site must stay above
    // device, which is given all three.
    testing::FakePage& page = testing::fresh_fake_page();
    PrintJob printer;
    PageDisplay display;
    ErrorSite step_site;
    PageDevice device{display, printer, step_site};
    TextScreen screen;

    // Empties the queue as it reads it, so a second call returns only what was queued since.
    std::vector<KeyEvent> queued() {
        std::vector<KeyEvent> keys;
        while (auto k = device.take_key()) keys.push_back(*k);
        return keys;
    }
};

KeyEvent byte(char c) { return KeyEvent::of_byte(static_cast<std::uint8_t>(c)); }

// Wraps the text in the start and end markers of a terminal's bracketed paste.
std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

// The page hands a paste over whole or refuses it whole, as a terminal does,
// and its queue has the terminal's bound.
struct BoundCase {
    const char* name;
    std::vector<std::string> pieces;  // collected while the program draws
    std::size_t keys;                 // queued in the end
    int beeps;
};

// In the first row the keys are 1, Enter, 255 digits, Enter and 3, 259 in all. A paste of 100
// after 4000 typed keys would pass the bound of 4096, so none of it is queued; typed keys are
// instead kept up to the bound and the rest dropped.
const BoundCase bound_cases[] = {
    {"a paste with a line of 255 bytes", {pasted("1\r" + std::string(255, '2') + "\r3")}, 259, 0},
    {"a paste with a line of 256 bytes is refused whole", {pasted("1\r" + std::string(256, '2') + "\r3")}, 0, 1},
    {"a paste of 40 Tabs places 320 blanks: refused whole", {pasted(std::string(40, '\t'))}, 0, 1},
    {"keys after a refused paste are keys", {pasted(std::string(300, '1')), "4", "2"}, 2, 1},
    {"a paste needs room for all of it", {std::string(4000, '1'), pasted(std::string(100, '2'))}, 4000, 1},
    {"typed keys past the bound: one beep for the run", {std::string(5000, '1'), "1"}, 4096, 1},
};

TEST(PageDevice, TypedAheadQueueHasABound) {
    for (const BoundCase& c : bound_cases) {
        SCOPED_TRACE(c.name);
        PageRig r;
        // All pieces are on the page before the first is collected, and no key is taken until the
        // end, so the queue fills across pieces.
        for (const std::string& piece : c.pieces) r.page.send(piece);
        while (!r.page.pieces.empty()) r.device.collect_input();
        EXPECT_EQ(r.queued().size(), c.keys);
        EXPECT_EQ(r.page.beeps(), c.beeps);
    }
}

TEST(PageDevice, APasteLongerThanOneTakeIsHandedOverWhole) {
    PageRig r;
    const std::string text = std::string(200, '1') + "\r" + std::string(200, '2');
    r.page.send(pasted(text));
    r.device.wait_for_input(r.screen, true);
    // The text is 200 + 1 + 200 = 401 bytes, its CR being one key, and a single wait must queue
    // them all.
    EXPECT_EQ(r.queued().size(), text.size());
}

struct WaitCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<KeyEvent> keys;  // queued after one wait
};

const WaitCase wait_cases[] = {
    {"a lone Esc at the end of its piece is the Esc key at once", {"\x1b"}, {byte('\x1b')}},
    {"an arrow", {"\x1b[D"}, {KeyEvent::of_key(NamedKey::left)}},
    {"a paste whose end marker never comes is handed over", {"\x1b[200~ab"}, {byte('a'), byte('b')}},
};

TEST(PageDevice, OneWaitQueuesWhatArrived) {
    for (const WaitCase& c : wait_cases) {
        SCOPED_TRACE(c.name);
        PageRig r;
        for (const std::string& piece : c.pieces) r.page.send(piece);
        r.device.wait_for_input(r.screen, true);
        EXPECT_EQ(r.queued(), c.keys);
    }
}

TEST(PageDevice, WatcherKeysAreRequests) {
    PageRig r;
    r.page.send("\x1b[57362;5u").send("\x1b[57361;5u");  // Ctrl+Pause, Ctrl+PrtSc
    r.device.collect_input();
    r.device.collect_input();
    EXPECT_EQ(r.device.take_request(), Request::break_key);
    EXPECT_EQ(r.device.take_request(), Request::printer_echo_toggle);
    // Ctrl+PrtSc counts twice, as a request and as a queued key, while Ctrl+Pause leaves no key
    // behind.
    EXPECT_EQ(r.queued(), std::vector<KeyEvent>{KeyEvent::of_key(NamedKey::print_screen, mod_ctrl)});
}

TEST(PageDevice, KeyWaitIgnoresTypedAheadAndBareModifiers) {
    PageRig r;
    r.page.send("typed before");
    // The text is still on the page, not yet collected; the discard must reach it there, or the
    // wait below would end at its first letter.
    r.device.discard_typed_ahead();
    r.page.send("\x1b[57441u").send("k").send("after");
    EXPECT_EQ(r.device.wait_for_key_press(), KeyboardInput::KeyWaitEnd::key_press);
    // Of the three pieces, the bare modifier is passed over and the k ends the wait, which leaves
    // "after" unread.
    EXPECT_EQ(r.page.pieces.size(), 1U) << "the wait ended at the k";
    EXPECT_EQ(r.device.peek_key(), nullptr) << "the key is not kept";
}

}  // namespace
}  // namespace dipcalc
