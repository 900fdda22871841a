/*
 * Checks how HandlePort sorts failed writes into outcomes and turns an outcome into the way the
 * program ends. Most tests set a failure or a stalled reader on a FakeConsole and then call the
 * port, so time passes only on the fake's clock. One test uses a real pipe and a second thread,
 * because a write that blocks in the system cannot be shown on a fake. The last test reads the
 * terminal size through the port.
 */
#include "windows/console_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "fake_console.h"
#include "support/ending_of.h"

namespace dipcalc {
namespace {

using testing::FakeConsole;

TEST(HandlePort, WhatAFailedWriteIs) {
    const struct {
        DWORD error;
        WriteOutcome outcome;
    } rows[] = {
        {ERROR_BROKEN_PIPE, WriteOutcome::reader_gone},
        {ERROR_NO_DATA, WriteOutcome::reader_gone},  // a pipe being closed
        {ERROR_PIPE_NOT_CONNECTED, WriteOutcome::reader_gone},  // wine's word for a closed POSIX pipe
        {ERROR_DISK_FULL, WriteOutcome::failed},
        {ERROR_INVALID_HANDLE, WriteOutcome::failed},
    };
    for (const auto& row : rows) {
        FakeConsole c;
        c.write_error = row.error;
        ErrorSite site;
        // The handle's kind plays no part here: with write_error set and failing_handle left null,
        // the fake's write fails and last_error gives the row's code.
        HandlePort port(c, testing::disk_input, false, site);
        EXPECT_EQ(port.write("text", -1), row.outcome) << row.error;
    }
}

TEST(HandlePort, HowAFailureEndsTheProgram) {
    const ErrorSite site{0x0D10, 0x002A};
    const struct {
        const char* name;
        bool is_console;
        WriteOutcome failure;
        ProgramEnding ending;
    } rows[] = {
        {"a pipe without a reader, as SIGPIPE", false, WriteOutcome::reader_gone,
         {EndingKind::signal, ErrorNumber::none, {}, broken_pipe_signal}},
        {"a console that is gone, as a hang-up", true, WriteOutcome::failed,
         {EndingKind::signal, ErrorNumber::none, {}, hang_up_signal}},
        {"a full disk", false, WriteOutcome::failed, {EndingKind::run_time_error, ErrorNumber::device_io_error, site, 0}},
    };
    for (const auto& row : rows) {
        FakeConsole c;
        HandlePort port(c, testing::console_output, row.is_console, site);
        const std::optional<ProgramEnding> ending = testing::ending_of([&] { port.end_for(row.failure); });
        // ASSERT, not EXPECT: the lines below dereference the optional, which is empty if end_for
        // gave no ending.
        ASSERT_TRUE(ending) << row.name;
        EXPECT_EQ(ending->kind, row.ending.kind) << row.name;
        EXPECT_EQ(ending->number, row.ending.number) << row.name;
        EXPECT_EQ(ending->site, row.ending.site) << row.name;
        EXPECT_EQ(ending->signal_number, row.ending.signal_number) << row.name;
    }
}

// A pipe whose reader takes nothing: the ending's write, with its limit,
// is given up at the limit, on the real calls; a write without a limit
// (the run's) still waits. Before, every write waited for ever.
TEST(HandlePort, AWriteWithALimitIsGivenUpWhenTheReaderStalls) {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 4096));
    ErrorSite site;
    HandlePort port(windows_calls(), write_end, false, site);
    // Starts at -1, below the outcomes' values, so that a number of zero or more means the write
    // has returned. Atomic because the writer sets it while this thread polls it.
    std::atomic<int> outcome{-1};
    std::thread writer([&] { outcome = static_cast<int>(port.write(std::string(1 << 16, 'x'), 200)); });
    for (int waited = 0; waited < 5000 && outcome < 0; waited += 10) Sleep(10);
    // Taken before the read end is closed: closing it makes a stuck write return as well, and a
    // late return would then look like one in time.
    const bool returned = outcome >= 0;
    CloseHandle(read_end);  // frees a write that still waits, to fail rather than hang
    writer.join();
    CloseHandle(write_end);
    EXPECT_TRUE(returned) << "still waiting after 5 s";
    EXPECT_EQ(outcome, static_cast<int>(WriteOutcome::timed_out));
}

TEST(HandlePort, TheLimitHoldsAcrossThePiecesOfAWrite) {
    FakeConsole c;
    c.stalled_reader = testing::disk_output;
    ErrorSite site;
    HandlePort port(c, testing::disk_output, false, site);
    const unsigned long long started = c.now;
    EXPECT_EQ(port.write(std::string(3 << 20, 'x'), 1000), WriteOutcome::timed_out);
    // The fake moves its clock by each timeout it is given, so the sum must be 1000 over all 3
    // MiB; a fresh limit for a second piece would make it 2000.
    EXPECT_EQ(c.now - started, 1000U);
    HandlePort healthy(c, testing::disk_input, false, site);
    EXPECT_EQ(healthy.write("text", 1000), WriteOutcome::written);
}

TEST(HandlePort, TheSizeIsTheWindowsNotTheBuffers) {
    FakeConsole c;
    c.columns = 120;
    c.rows = 30;
    ErrorSite site;
    HandlePort console(c, testing::console_output, true, site);
    // The fake's window runs from row 100 to row 129, which is 30 rows, while its buffer is 9001
    // rows high.
    EXPECT_EQ(console.terminal_size(), (TerminalSize{30, 120}));
    HandlePort file(c, testing::disk_input, false, site);
    EXPECT_EQ(file.terminal_size(), std::nullopt);
}

}  // namespace
}  // namespace dipcalc
