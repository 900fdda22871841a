#include "windows/console_keys_device.h"

#include <gtest/gtest.h>

#include "fake_console.h"
#include "support/ending_of.h"
#include "windows/console_output.h"
#include "unit/recording_display.h"
#include "windows/redirected_device.h"

namespace dipcalc {
namespace {

using testing::FakeConsole;

INPUT_RECORD key_record(bool down, WORD vk, wchar_t ch, DWORD state = 0) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = vk;
    r.Event.KeyEvent.uChar.UnicodeChar = ch;
    r.Event.KeyEvent.dwControlKeyState = state;
    return r;
}

INPUT_RECORD resize_record() {
    INPUT_RECORD r{};
    r.EventType = WINDOW_BUFFER_SIZE_EVENT;
    r.Event.WindowBufferSizeEvent.dwSize = {100, 30};
    return r;
}

class NoPrinter final : public PrinterPort {
public:
    bool open_job() override { return false; }
    std::optional<ErrorNumber> write(std::string_view) noexcept override { return std::nullopt; }
    void close_job() noexcept override {}
    bool a_program_failed() override { return false; }
};

// A device on the fake console, with the control events not installed:
// the test hands them to the handler itself.
struct Rig {
    FakeConsole console;
    testing::RecordingDisplay display;
    ControlEvents control;
    PrinterEchoOn<NoPrinter> printer;
    ErrorSite site{0x12, 0x34};
    ConsoleKeysDevice device{{console, testing::console_input, display, control, printer, site}};

    void press(WORD vk, wchar_t ch, DWORD state = 0) {
        console.input.push_back(key_record(true, vk, ch, state));
        console.input.push_back(key_record(false, vk, ch, state));
    }
};

TEST(ConsoleKeysDevice, TypedKeysReachTheQueue) {
    Rig rig;
    rig.press('5', L'5');
    rig.press(VK_RETURN, L'\r');
    TextScreen screen;
    rig.device.wait_for_input(screen, true);
    EXPECT_EQ(rig.device.take_key(), KeyEvent::of_byte('5'));
    rig.device.collect_input();
    EXPECT_EQ(rig.device.take_key(), KeyEvent::of_byte(13));
    EXPECT_EQ(rig.display.shows, 1);
    EXPECT_TRUE(rig.display.last_cursor_visible);
}

TEST(ConsoleKeysDevice, OneCtrlBreakArrivingAsKeyAndAsControlEventIsOneBreak) {
    for (const bool event_first : {false, true}) {
        Rig rig;
        if (event_first) rig.control.handle(CTRL_BREAK_EVENT);
        rig.press(VK_CANCEL, 0, LEFT_CTRL_PRESSED);
        rig.device.collect_input();
        if (!event_first) rig.control.handle(CTRL_BREAK_EVENT);
        rig.device.collect_input();
        EXPECT_EQ(rig.device.take_request(), Request::break_key) << event_first;
        EXPECT_EQ(rig.device.take_request(), std::nullopt) << event_first << ": one press";
    }
}

TEST(ConsoleKeysDevice, ControlEventsApartAreBreaksOfTheirOwn) {
    Rig rig;
    rig.control.handle(CTRL_BREAK_EVENT);
    rig.device.collect_input();
    rig.console.now += BreakPresses::same_press_ms + 1;
    rig.control.handle(CTRL_BREAK_EVENT);
    rig.device.collect_input();
    EXPECT_EQ(rig.device.take_request(), Request::break_key);
    EXPECT_EQ(rig.device.take_request(), Request::break_key);
}

TEST(ConsoleKeysDevice, ACtrlCFromOutsideIsABreakRequest) {
    Rig rig;
    rig.control.handle(CTRL_C_EVENT);
    rig.device.collect_input();
    EXPECT_EQ(rig.device.take_request(), Request::break_key);
}

// The window closed: the handler's thread only says so, and the program's
// own thread ends the program as a hang-up, at its next look at its input.
TEST(ConsoleKeysDevice, TheWindowClosedEndsTheProgramOnItsOwnThread) {
    for (const DWORD type : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
        Rig rig;
        EXPECT_TRUE(rig.control.handle(type)) << type;
        const std::optional<ProgramEnding> ending = testing::ending_of([&] { rig.device.collect_input(); });
        ASSERT_TRUE(ending) << type;
        EXPECT_EQ(ending->kind, EndingKind::signal) << type;
        EXPECT_EQ(ending->signal_number, hang_up_signal) << type;
    }
}

TEST(ConsoleKeysDevice, AWindowSizeEventRedrawsTheScreenAtOnce) {
    Rig rig;
    TextScreen screen;
    rig.press('1', L'1');
    rig.device.wait_for_input(screen, true);
    rig.console.input.push_back(resize_record());
    rig.device.collect_input();
    EXPECT_EQ(rig.display.size_refreshes, 1);
    EXPECT_EQ(rig.display.shows, 2);
    rig.device.begin_ending();
    rig.console.input.push_back(resize_record());
    rig.device.collect_input();
    EXPECT_EQ(rig.display.shows, 2) << "the ending's output stands after the last screen";
}

TEST(ConsoleKeysDevice, ACharacterWithoutAGlyphBeepsAndTheKeyWaitEndsAtIt) {
    Rig rig;
    rig.press('E', L'\u20ac', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED);
    rig.device.collect_input();
    EXPECT_EQ(rig.display.beeps, 1);
    EXPECT_EQ(rig.device.take_key(), std::nullopt);
    rig.press(VK_SHIFT, 0, SHIFT_PRESSED);
    rig.press('E', L'\u20ac', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED);
    EXPECT_EQ(rig.device.wait_for_key_press(), KeyboardInput::KeyWaitEnd::character_without_glyph)
        << "Shift alone does not end the key wait";
}

TEST(ConsoleKeysDevice, WithoutADefaultPrinterTheEchoIsADeviceFault) {
    Rig rig;
    try {
        rig.device.set_printer_echo(true);
        FAIL() << "no ending";
    } catch (const ProgramEnding& ending) {
        EXPECT_EQ(ending.number, ErrorNumber::device_fault);
        EXPECT_EQ(ending.site, rig.site);
    }
}

TEST(RedirectedDevice, EntriesFromAPipeThenTheEndOfTheInput) {
    FakeConsole console;
    console.pipe_bytes = "50\r\n7";
    testing::RecordingDisplay display;
    ControlEvents control;
    PrinterEchoOn<NoPrinter> printer;
    ErrorSite site;
    RedirectedDevice device({console, testing::pipe_input, display, control, printer, site});
    TextScreen screen;
    std::string typed;
    for (;;) {
        device.wait_for_input(screen, true);
        const auto key = device.take_key();
        ASSERT_TRUE(key);
        if (key->kind == KeyEvent::Kind::end_of_input) break;
        typed += key->byte == 13 ? '|' : static_cast<char>(key->byte);
    }
    EXPECT_EQ(typed, "50|7|");
    EXPECT_EQ(display.shows, 1) << "nothing changed on the screen between the waits";
}

}  // namespace
}  // namespace dipcalc
