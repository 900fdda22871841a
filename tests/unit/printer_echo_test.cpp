#include "posix/lp_printer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "fake_system_calls.h"
#include "recording_display.h"
#include "posix/piped_device.h"
#include "support/expected_ending.h"

namespace dipcalc {
namespace {

using testing::FakeSystemCalls;

constexpr int first_child = 500;

TEST(PrinterEcho, ScreenOutputGoesToThePrinterWithCrLfLineEnds) {
    FakeSystemCalls sys;
    LpPrinterEcho printer(sys);
    TextScreen screen;
    screen.set_listener(&printer);
    screen.print_line("before");  // echo is off: nothing printed
    ASSERT_TRUE(printer.start());
    EXPECT_EQ(sys.spawned, std::vector<std::string>{"lp"});
    EXPECT_EQ(sys.closed, std::vector<int>{FakeSystemCalls::printer_input_fd}) << "the printer's end, once it has it";
    EXPECT_EQ(sys.nonblocking, std::vector<int>{FakeSystemCalls::printer_fd});
    screen.set_color(15, 4);
    screen.print_line("A\xC4" "B");
    screen.print_text(std::string(80, 'x'));
    screen.print_text("y");  // the wrap is a line end too
    screen.clear_screen();   // not a character: nothing printed
    printer.write_plain("\r\nOverflow\r\n*Break*\n");
    EXPECT_TRUE(printer.stop());
    EXPECT_EQ(sys.printed, "A\xE2\x94\x80" "B\r\n" + std::string(80, 'x') + "\r\ny\r\nOverflow\r\n*Break*\r\n");
    screen.print_line("after");
    EXPECT_FALSE(printer.on());
    EXPECT_EQ(sys.closed.back(), FakeSystemCalls::printer_fd);
}

// Switching the echo off closes the job's input and does not wait for the
// printer program: its end is looked at later, and only a failure counts.
TEST(PrinterEcho, SwitchingOffDoesNotWaitForThePrinterProgram) {
    FakeSystemCalls sys;
    LpPrinterEcho printer(sys);
    ASSERT_TRUE(printer.start());
    const long long before = sys.clock;
    EXPECT_TRUE(printer.stop());
    EXPECT_EQ(sys.clock, before) << "no time spent waiting";
    EXPECT_EQ(printer.failure(), std::nullopt) << "still running is no failure";
    ASSERT_TRUE(printer.start());  // a second job while the first still prints
    EXPECT_TRUE(printer.stop());
    sys.child_states[first_child + 1] = ChildState::exited_well;
    EXPECT_EQ(printer.failure(), std::nullopt);
    sys.child_states[first_child] = ChildState::failed;
    EXPECT_EQ(printer.failure(), ErrorNumber::device_fault) << "the first job failed after all";
}

TEST(PrinterEcho, AtTheEndARunningPrinterIsLeftToFinish) {
    FakeSystemCalls sys;
    {
        LpPrinterEcho printer(sys);
        ASSERT_TRUE(printer.start());
        printer.write_plain("last line\r\n");
        printer.stop_quietly();
    }
    EXPECT_EQ(sys.printed, "last line\r\n");
    EXPECT_EQ(sys.closed.back(), FakeSystemCalls::printer_fd) << "its input closed";
    EXPECT_EQ(sys.child_looks, 0) << "not waited for";
}

struct FailureCase {
    const char* name;
    void (*arrange)(FakeSystemCalls&);
    ErrorNumber failure;
};

const FailureCase failure_cases[] = {
    {"the program ends with an error", [](FakeSystemCalls& s) { s.child_states[first_child] = ChildState::failed; },
     ErrorNumber::device_fault},
    {"the pipe breaks: the program is gone", [](FakeSystemCalls& s) { s.printer_error = EPIPE; },
     ErrorNumber::device_fault},
    {"another write error", [](FakeSystemCalls& s) { s.printer_error = EIO; }, ErrorNumber::device_io_error},
    {"the printer takes nothing", [](FakeSystemCalls& s) { s.printer_stalled = true; },
     ErrorNumber::device_timeout},
};

TEST(PrinterEcho, FailuresAreDeviceErrors) {
    for (const FailureCase& c : failure_cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls sys;
        SignalWatch signals;
        LpPrinterEcho printer(sys);
        ASSERT_TRUE(printer.start());
        c.arrange(sys);
        const long long before = sys.clock;
        printer.write_plain("line\r\n");
        EXPECT_EQ(printer.failure(), c.failure);
        EXPECT_LE(sys.clock - before, 2000) << "a bounded wait";
        EXPECT_FALSE(printer.stop());
    }
}

// The limit is two seconds without progress: a printer that reads 10 bytes
// a second is slow, not stuck.
TEST(PrinterEcho, ASlowPrinterIsNoTimeout) {
    FakeSystemCalls sys;
    SignalWatch signals;
    LpPrinterEcho printer(sys);
    ASSERT_TRUE(printer.start());
    sys.printer_slow_bytes = 10;
    sys.printer_slow_ms = 1000;
    const std::string text = std::string(95, 'x') + "\r\n";
    printer.write_plain(text);
    EXPECT_EQ(printer.failure(), std::nullopt);
    EXPECT_EQ(sys.printed, std::string(95, 'x') + "\r\n");
    EXPECT_GE(sys.clock - 1000, 9000) << "it waited for the printer as long as it read";
}

// A break while the echo waits for the printer is a break: the wait ends,
// the text is dropped, and the break is taken at the next step boundary.
TEST(PrinterEcho, ABreakDuringAPrinterWaitIsABreak) {
    FakeSystemCalls sys;
    SignalWatch signals;
    LpPrinterEcho printer(sys);
    ASSERT_TRUE(printer.start());
    sys.printer_stalled = true;
    const long long before = sys.clock;
    std::raise(SIGINT);
    printer.write_plain("line\r\n");
    EXPECT_EQ(printer.failure(), std::nullopt) << "no device timeout";
    EXPECT_LT(sys.clock - before, 2000) << "the wait ended at the break";
    EXPECT_TRUE(signals.take().has(SIGINT)) << "the break is still there to be taken";
}

struct StartFailureCase {
    const char* name;
    void (*arrange)(FakeSystemCalls&);
};

const StartFailureCase start_failure_cases[] = {
    {"no printer program", [](FakeSystemCalls& s) { s.spawn_error = ENOENT; }},
    {"the pipe cannot be made non-blocking", [](FakeSystemCalls& s) { s.nonblocking_fails = true; }},
};

// A start that fails leaves no printer program behind (none that nobody
// would reap) and both ends of the pipe closed.
TEST(PrinterEcho, APrinterThatCannotStartIsNotOn) {
    for (const StartFailureCase& c : start_failure_cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls sys;
        c.arrange(sys);
        LpPrinterEcho printer(sys);
        EXPECT_FALSE(printer.start());
        EXPECT_FALSE(printer.on());
        EXPECT_EQ(sys.next_child, first_child) << "no printer program running";
        EXPECT_EQ(sys.closed, (std::vector<int>{FakeSystemCalls::printer_input_fd, FakeSystemCalls::printer_fd}));
    }
}

// The device as the program has it: the printer's failures end the program
// at the next step boundary or, through SIGCHLD, during a wait for a key.
struct PrinterDevice {
    FakeSystemCalls sys;
    testing::RecordingDisplay display;
    SignalWatch signals;
    TerminalSession session{sys, -1, nullptr};
    LpPrinterEcho printer{sys};
    ErrorSite step_site{0xAB, 0xCD};
    PipedDevice device{{sys, display, signals, session, printer, step_site}, FakeSystemCalls::input_fd};
    TextScreen screen;
};

struct DeviceCase {
    const char* name;
    void (*act)(PrinterDevice&);
    ErrorNumber number;
};

const DeviceCase device_cases[] = {
    {"a failed write, at the next step",
     [](PrinterDevice& d) {
         d.device.set_printer_echo(true);
         d.sys.printer_error = EPIPE;
         d.printer.write_plain("text\r\n");
         d.device.collect_input();
     },
     ErrorNumber::device_fault},
    {"a program that cannot start, at once",
     [](PrinterDevice& d) {
         d.sys.spawn_error = ENOENT;
         d.device.set_printer_echo(true);
     },
     ErrorNumber::device_fault},
    {"a program that ends with an error while a key is awaited",
     [](PrinterDevice& d) {
         d.device.set_printer_echo(true);
         d.device.set_printer_echo(false);
         d.sys.child_states[first_child] = ChildState::failed;
         std::raise(SIGCHLD);
         d.device.wait_for_input(d.screen, true);
     },
     ErrorNumber::device_fault},
};

TEST(PrinterEcho, AFailureEndsTheProgramAtTheRunningStep) {
    for (const DeviceCase& c : device_cases) {
        SCOPED_TRACE(c.name);
        PrinterDevice d;
        const ProgramEnding e = testing::expected_ending([&] { c.act(d); });
        EXPECT_EQ(e.kind, EndingKind::run_time_error);
        EXPECT_EQ(e.number, c.number);
        EXPECT_EQ(e.site, d.step_site);
    }
}

}  // namespace
}  // namespace dipcalc
