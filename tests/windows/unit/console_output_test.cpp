#include "windows/console_output.h"

#include <gtest/gtest.h>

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
        ASSERT_TRUE(ending) << row.name;
        EXPECT_EQ(ending->kind, row.ending.kind) << row.name;
        EXPECT_EQ(ending->number, row.ending.number) << row.name;
        EXPECT_EQ(ending->site, row.ending.site) << row.name;
        EXPECT_EQ(ending->signal_number, row.ending.signal_number) << row.name;
    }
}

TEST(HandlePort, TheSizeIsTheWindowsNotTheBuffers) {
    FakeConsole c;
    c.columns = 120;
    c.rows = 30;
    ErrorSite site;
    HandlePort console(c, testing::console_output, true, site);
    EXPECT_EQ(console.terminal_size(), (TerminalSize{30, 120}));
    HandlePort file(c, testing::disk_input, false, site);
    EXPECT_EQ(file.terminal_size(), std::nullopt);
}

}  // namespace
}  // namespace dipcalc
