#include "posix/piped_device.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "fake_system_calls.h"
#include "recording_display.h"
#include "posix/lp_printer.h"
#include "support/expected_ending.h"

namespace dipcalc {
namespace {

using testing::FakeSystemCalls;
using testing::RecordingDisplay;
using ReadKind = FakeSystemCalls::Read::Kind;

struct PipedFixture {
    FakeSystemCalls sys;
    RecordingDisplay display;
    SignalWatch signals;
    TerminalSession session{sys, -1, nullptr};
    LpPrinterEcho printer{sys};
    ErrorSite step_site;
    PipedDevice device{{sys, display, signals, session, printer, step_site}, FakeSystemCalls::input_fd};
    TextScreen screen;

    // The keys as the line editor would take them, up to the end of the input.
    std::string keys_until_end() {
        std::string keys;
        for (int guard = 0; guard < 100; ++guard) {
            device.wait_for_input(screen, true);
            while (auto k = device.take_key()) {
                if (k->kind == KeyEvent::Kind::end_of_input) return keys;
                keys += static_cast<char>(k->byte);
            }
        }
        ADD_FAILURE() << "no end of input";
        return keys;
    }
};

struct LineEndCase {
    const char* name;
    std::vector<std::string> chunks;  // as successive reads deliver them
    std::string keys;                 // Enter is "\r"
};

const LineEndCase line_end_cases[] = {
    {"CR", {"50\r10\r"}, "50\r10\r"},
    {"LF", {"50\n10\n"}, "50\r10\r"},
    {"CR LF", {"50\r\n10\r\n"}, "50\r10\r"},
    {"CR LF split between reads", {"50\r", "\n10\r", "\n"}, "50\r10\r"},
    {"empty lines of every kind", {"\r\r\n\n\n\r"}, "\r\r\r\r\r"},
    {"LF CR is two line ends", {"\n\r"}, "\r\r"},
    {"a last line without a line end is a line", {"7"}, "7\r"},
    {"so is one cut by an unfinished CR LF", {"7\r"}, "7\r"},
    {"no input at all", {}, ""},
    {"other bytes keep their meaning as keys", {"\x1b\x03\t\x08\xC4"}, "\x1b\x03\t\x08\xC4\r"},
};

TEST(PipedDevice, LineEndsAndTheEndOfInput) {
    for (const LineEndCase& c : line_end_cases) {
        SCOPED_TRACE(c.name);
        PipedFixture f;
        for (const std::string& chunk : c.chunks) f.sys.type(chunk);
        f.sys.then(ReadKind::end_of_file);
        EXPECT_EQ(f.keys_until_end(), c.keys);
        EXPECT_FALSE(f.device.groups_typed_ahead());
    }
}

// How the input is read: never ahead from a pipe, with no wait before a
// byte the pipe has said is there; in blocks from a regular file.
struct ReadingCase {
    const char* name;
    bool regular_file;
    bool tells_ready;
    std::vector<std::size_t> read_sizes;
    int polls;
};

const ReadingCase reading_cases[] = {
    // Four bytes said ready after one wait, then one more wait and read for the end.
    {"pipe", false, true, {1, 1, 1, 1, 1}, 2},
    {"device that cannot tell what is ready", false, false, {1, 1, 1, 1, 1}, 5},
    {"regular file", true, true, {4096, 4096}, 0},
};

TEST(PipedDevice, ReadsAPipeByteByByteAndAFileInBlocks) {
    for (const ReadingCase& c : reading_cases) {
        SCOPED_TRACE(c.name);
        PipedFixture f;
        f.sys.input_is_file = c.regular_file;
        f.sys.input_tells_ready = c.tells_ready;
        PipedDevice device{{f.sys, f.display, f.signals, f.session, f.printer, f.step_site}, FakeSystemCalls::input_fd};
        f.sys.type("12\r\n").then(ReadKind::end_of_file);
        std::string keys;
        for (int guard = 0; guard < 10; ++guard) {
            device.wait_for_input(f.screen, true);
            const auto k = device.take_key();
            if (k->kind == KeyEvent::Kind::end_of_input) break;
            keys += static_cast<char>(k->byte);
        }
        EXPECT_EQ(keys, "12\r");
        EXPECT_EQ(f.sys.read_sizes, c.read_sizes);
        EXPECT_EQ(f.sys.polls, c.polls);
    }
}

// `{ dipcalc; cat; } < file`: what the program did not use is left for cat,
// from the line after the last one read.
struct GiveBackCase {
    const char* name;
    std::string file;
    int keys_used;
    std::vector<long long> seeks;
};

const GiveBackCase give_back_cases[] = {
    {"rest after the used lines", "4\nrest\n", 2, {-5}},
    {"the LF of a used CR LF is used too", "4\r\nrest", 2, {-4}},
    {"all used", "4\n", 2, {}},
    // A CR ending a 4096-byte block: the next block tells whether its LF follows.
    {"the LF of a CR LF across two blocks is used too", std::string(4095, '7') + "\r\nrest", 4096, {-4}},
    {"a CR at a block's end without an LF", std::string(4095, '7') + "\rrest", 4096, {-4}},
    {"a CR at a block's end and the end of the file", std::string(4095, '7') + "\r", 4096, {}},
};

TEST(PipedDevice, GivesTheUnreadRestOfAFileBack) {
    for (const GiveBackCase& c : give_back_cases) {
        SCOPED_TRACE(c.name);
        PipedFixture f;
        f.sys.input_is_file = true;
        PipedDevice device{{f.sys, f.display, f.signals, f.session, f.printer, f.step_site}, FakeSystemCalls::input_fd};
        f.sys.type(c.file).then(ReadKind::end_of_file);
        for (int i = 0; i < c.keys_used; ++i) {
            device.wait_for_input(f.screen, true);
            device.take_key();
        }
        device.give_back_unread_input();
        EXPECT_EQ(f.sys.seeks, c.seeks);
    }
}

TEST(PipedDevice, APipeIsNeverGivenBackAnything) {
    PipedFixture f;
    f.sys.type("4\nrest\n");
    f.device.wait_for_input(f.screen, true);
    f.device.give_back_unread_input();
    EXPECT_TRUE(f.sys.seeks.empty());
    EXPECT_EQ(f.sys.read_sizes, std::vector<std::size_t>{1});
}

// A script's over-long line is refused a byte at a time by the entry: one
// beep for the line, not one a byte.
TEST(PipedDevice, OneBeepForEachLine) {
    PipedFixture f;
    f.sys.type("12\n34\n");
    for (int i = 0; i < 3; ++i) f.device.beep();
    f.device.wait_for_input(f.screen, true);
    f.device.wait_for_input(f.screen, true);
    f.device.wait_for_input(f.screen, true);  // the line end
    f.device.beep();
    f.device.beep();
    EXPECT_EQ(f.display.beeps, 2);
}

TEST(PipedDevice, ReadsOneByteAtATimeAndOnlyWhenWaiting) {
    PipedFixture f;
    f.sys.type("12\r34\r");
    f.device.collect_input();
    EXPECT_TRUE(f.sys.read_sizes.empty()) << "drawing reads nothing";
    f.device.wait_for_input(f.screen, true);
    ASSERT_NE(f.device.peek_key(), nullptr);
    EXPECT_EQ(f.device.peek_key()->byte, '1');
    EXPECT_EQ(f.sys.read_sizes, std::vector<std::size_t>{1});
    EXPECT_EQ(f.display.shows, 1) << "the screen is shown before the wait";
    EXPECT_TRUE(f.display.last_cursor_visible);
}

TEST(PipedDevice, InterruptedReadIsRetried) {
    PipedFixture f;
    f.sys.then(ReadKind::interrupted).type("9\n").then(ReadKind::end_of_file);
    EXPECT_EQ(f.keys_until_end(), "9\r");
}

TEST(PipedDevice, ReadErrorIsADeviceError) {
    PipedFixture f;
    ErrorSite site{0x12, 0x34};
    f.step_site = site;
    f.sys.type("1").then(ReadKind::io_error);
    f.device.wait_for_input(f.screen, true);
    f.device.take_key();
    const ProgramEnding e = testing::expected_ending([&] { f.device.wait_for_input(f.screen, true); });
    EXPECT_EQ(e.kind, EndingKind::run_time_error);
    EXPECT_EQ(e.number, ErrorNumber::device_io_error);
    EXPECT_EQ(e.site, site);
}

TEST(PipedDevice, SigintIsABreakRequest) {
    PipedFixture f;
    std::raise(SIGINT);
    f.device.collect_input();
    EXPECT_EQ(f.device.take_request(), Request::break_key);
    EXPECT_EQ(f.device.take_request(), std::nullopt);
}

// With cat reading the same pipe, a byte said to be there may be gone by the
// read, which then blocks: a SIGINT ends that wait as a break, as SIGTERM
// ends it as a termination.
TEST(PipedDevice, SigintEndsAReadThatAnotherReaderLeftWaiting) {
    PipedFixture f;
    f.sys.interrupted_by(SIGINT).type("9\n");
    f.device.wait_for_input(f.screen, true);
    EXPECT_EQ(f.device.take_request(), Request::break_key);
    EXPECT_EQ(f.device.peek_key(), nullptr) << "the break comes before any later byte";
}

TEST(PipedDevice, SigtermEndsTheProgramWithItsStatus) {
    PipedFixture f;
    std::raise(SIGTERM);
    const ProgramEnding e = testing::expected_ending([&] { f.device.collect_input(); });
    EXPECT_EQ(e.kind, EndingKind::signal);
    EXPECT_EQ(exit_status(e), 128 + SIGTERM);
}

}  // namespace
}  // namespace dipcalc
