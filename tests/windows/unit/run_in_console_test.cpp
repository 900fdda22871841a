/*
 * Runs sessions through run_in_console on a FakeConsole and checks the exit status, what reached
 * each handle and whether the console was given back as found. Keys come as typed records or as
 * bytes of a pipe; the flow is run_program_flow or a small one of the test's own; the output is
 * drawn through VT, as cells, or as a plain transcript when redirected. Status 0 is a normal end,
 * 1 a run-time error, 130 a break and 141 a reader that has gone. The fake is set up before the
 * call, which returns only when the flow is over.
 */
#include "windows/run_in_console.h"

#include <gtest/gtest.h>

#include <cctype>
#include <exception>
#include <string>
#include <vector>

#include "calculator/program_flow.h"
#include "fake_console.h"
#include "windows/print_spooler.h"

namespace dipcalc {
namespace {

using testing::FakeConsole;

std::vector<INPUT_RECORD> typed(std::string_view text) {
    std::vector<INPUT_RECORD> records;
    for (const char c : text) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = TRUE;
        r.Event.KeyEvent.wRepeatCount = 1;
        // The key of the character on a US layout (a lower-case letter's
        // code would be a function key's).
        WORD vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(c)));
        if (c == '\r') vk = VK_RETURN;
        // Without this the period would carry its own character code, 0x2E, which as a key is
        // VK_DELETE.
        if (c == '.') vk = VK_OEM_PERIOD;
        r.Event.KeyEvent.wVirtualKeyCode = vk;
        r.Event.KeyEvent.uChar.UnicodeChar = static_cast<wchar_t>(c);
        // Character 3 is Ctrl+C: the key is C with Ctrl held, while the character itself stays 3.
        if (c == 3) {
            r.Event.KeyEvent.wVirtualKeyCode = 'C';
            r.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        }
        records.push_back(r);
    }
    return records;
}

// Reports no default printer and refuses the other calls, so these sessions run without a printer.
class NoSpooler final : public PrintSpooler {
public:
    bool default_printer(std::wstring&) override { return false; }
    bool describe(const std::wstring&, PrinterDescription&) override { return false; }
    bool begin_raw_document(const std::wstring&, HANDLE&) override { return false; }
    bool write(HANDLE, const void*, DWORD, DWORD&) override { return false; }
    bool end_document(HANDLE) override { return false; }
};

const char typical_pass[] = "50\r10\r0.0641\r7.15\r4\r";

struct Found {
    DWORD input_mode, output_mode;
    UINT output_cp;
    WORD attributes;
    std::wstring title;
    // The defaulted comparison covers each field, so a setting added here is compared as soon as
    // found_in fills it.
    bool operator==(const Found&) const = default;
};

Found found_in(FakeConsole& c) {
    return {c.modes[testing::console_input], c.modes[testing::console_output], c.output_cp, c.attributes, c.title};
}

// The flow, seen from inside: the window's title while it runs.
std::wstring title_seen;
// The flow is handed only a Console&, so it reaches the fake through this pointer, which must be
// set before run_in_console is called.
FakeConsole* running_console = nullptr;
void look_at_the_title(Console&) { title_seen = running_console->title; }

TEST(RunInConsole, ThroughVtWhereTheConsoleInterpretsIt) {
    FakeConsole c;
    for (const auto& r : typed(typical_pass)) c.input.push_back(r);
    const Found before = found_in(c);
    NoSpooler spooler;
    EXPECT_EQ(run_in_console(run_program_flow, c, spooler), 0);
    const std::string out = c.written_to(testing::console_output);
    EXPECT_NE(out.find("\x1b["), std::string::npos) << "drawn by the renderer";
    EXPECT_NE(out.find("PROGRAM COMPLETED"), std::string::npos) << "the closing screen drawn at the end";
    EXPECT_EQ(c.cell_writes, 0);
    EXPECT_EQ(found_in(c), before) << "the console given back as found";
}

TEST(RunInConsole, TheWindowIsNamedDipcalcWhileItRuns) {
    FakeConsole c;
    running_console = &c;
    NoSpooler spooler;
    EXPECT_EQ(run_in_console(look_at_the_title, c, spooler), 0);
    EXPECT_EQ(title_seen, L"dipcalc");
    EXPECT_EQ(c.title, L"Windows PowerShell") << "the title as found";
}

TEST(RunInConsole, AsCellsWhereTheConsoleShowsTheSequences) {
    FakeConsole c;
    c.interprets_vt = false;
    for (const auto& r : typed(typical_pass)) c.input.push_back(r);
    const Found before = found_in(c);
    NoSpooler spooler;
    EXPECT_EQ(run_in_console(run_program_flow, c, spooler), 0);
    EXPECT_GT(c.cell_writes, 0);
    // An exact match, not a search: the probe is the only text sent, and once the console has
    // failed to interpret it the drawing goes to cells.
    EXPECT_EQ(c.written_to(testing::console_output), "\x1b[0m") << "only the probe, never a frame of sequences";
    EXPECT_EQ(found_in(c), before);
}

TEST(RunInConsole, ATranscriptWithWindowsLineEndsWhenBothAreRedirected) {
    FakeConsole c;
    c.stdin_handle = testing::pipe_input;
    c.stdout_handle = testing::disk_output;
    c.pipe_bytes = "50\n10\n0.0641\n7.15\n4\n";
    NoSpooler spooler;
    EXPECT_EQ(run_in_console(run_program_flow, c, spooler), 0);
    const std::string out = c.written_to(testing::disk_output);
    EXPECT_NE(out.find("(L=)     7.21 uHy\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_EQ(out.find("\n"), out.find("\r\n") + 1) << "every line end is CR LF";
}

TEST(RunInConsole, ABreakWaitsForAKeyOnTheConsoleOnly) {
    FakeConsole c;
    for (const auto& r : typed("12\x03")) c.input.push_back(r);
    // The x is held back from the first keys as the answer to the prompt; it is gone at the end
    // only if the program waited for it.
    c.later.push_back(typed("x"));
    NoSpooler spooler;
    // 130 is 128 plus 2, the number of SIGINT, as a POSIX shell reports it.
    EXPECT_EQ(run_in_console(run_program_flow, c, spooler), 130);
    const std::string out = c.written_to(testing::console_output);
    EXPECT_NE(out.find("*Break*\r\nHit any key to return to system"), std::string::npos);
    EXPECT_TRUE(c.later.empty()) << "the key was waited for";

    FakeConsole redirected;
    // Only the input is a pipe here and the output is still the console, so it is the input that
    // decides whether a key is awaited. The byte 3 in the pipe breaks the program as Ctrl+C does.
    redirected.stdin_handle = testing::pipe_input;
    redirected.pipe_bytes = "12\x03";
    EXPECT_EQ(run_in_console(run_program_flow, redirected, spooler), 130);
    EXPECT_EQ(redirected.written_to(testing::console_output).find("Hit any key"), std::string::npos);
}

TEST(RunInConsole, AWindowTooSmallShowsTheNoticeWhicheverWayItDraws) {
    for (const bool vt : {true, false}) {
        FakeConsole c;
        c.interprets_vt = vt;
        c.columns = 70;
        c.rows = 20;
        for (const auto& r : typed(typical_pass)) c.input.push_back(r);
        NoSpooler spooler;
        EXPECT_EQ(run_in_console(run_program_flow, c, spooler), 0);
        std::wstring first_row;
        // The notice is 60 characters long, which fits the 70 columns, and is expected on row 100
        // of the buffer.
        for (int column = 0; column < 60; ++column) first_row += c.buffer[{100, column}].Char.UnicodeChar;
        const bool said = vt ? c.written_to(testing::console_output).find("at least 80x24 (this one is 70x20)") !=
                                   std::string::npos
                             : first_row == L"dipcalc needs a window of at least 80x24 (this one is 70x20)";
        EXPECT_TRUE(said) << (vt ? "through VT" : "as cells");
        // The entries were typed and the session ended normally, yet the result 7.21 must not be
        // drawn in a window that could cut it.
        EXPECT_EQ(c.written_to(testing::console_output).find("7.21"), std::string::npos) << "no cut figure";
    }
}

// As on a POSIX system: no standard input is an input at its end, and a
// reader gone is SIGPIPE's status.
TEST(RunInConsole, AClosedInputOrAReaderGoneEndsAsOnAPosixSystem) {
    // 141 is 128 plus 13, the number of SIGPIPE. Its rows have no last words to look for, because
    // the writes to standard output fail.
    const struct {
        const char* name;
        HANDLE input;
        DWORD write_error;
        int status;
        const char* last_words;
    } rows[] = {
        {"standard input not open", nullptr, 0, 1, "Input past end of file in line No line number"},
        {"a pipe whose reader closed it", testing::pipe_input, ERROR_BROKEN_PIPE, 141, nullptr},
        {"the same as wine says it", testing::pipe_input, ERROR_PIPE_NOT_CONNECTED, 141, nullptr},
    };
    for (const auto& row : rows) {
        FakeConsole c;
        c.stdin_handle = row.input;
        c.stdout_handle = testing::disk_output;
        c.pipe_bytes = "50\n";
        c.write_error = row.write_error;
        NoSpooler spooler;
        EXPECT_EQ(run_in_console(run_program_flow, c, spooler), row.status) << row.name;
        if (row.last_words) {
            EXPECT_NE(c.written_to(testing::disk_output).find(row.last_words), std::string::npos) << row.name;
        }
    }
}

// The report that standard output could not carry stands on standard error
// as on the POSIX build: the report line alone.
TEST(RunInConsole, AReportStandardOutputCouldNotCarryIsOnStandardError) {
    FakeConsole c;
    c.stdin_handle = testing::pipe_input;
    c.stdout_handle = testing::disk_output;
    c.stderr_handle = testing::error_output;
    c.pipe_bytes = "50\n";
    c.write_error = ERROR_DISK_FULL;
    // Confines the write error to standard output; otherwise the report on standard error would
    // fail as well.
    c.failing_handle = testing::disk_output;
    NoSpooler spooler;
    EXPECT_EQ(run_in_console(run_program_flow, c, spooler), 1);
    const std::string said = c.written_to(testing::error_output);
    EXPECT_EQ(said.rfind("Device I/O error in line ", 0), 0U) << said;
    EXPECT_EQ(said.find("\r\n"), said.size() - 2) << "one line: " << said;
}

// The ending's writes are bounded on a standard output whose reader stalled,
// as on the POSIX build: the ending gives up on it rather than hang.
TEST(RunInConsole, AReaderThatStallsInTheEndingIsGivenUp) {
    FakeConsole c;
    c.stdin_handle = testing::pipe_input;
    c.stdout_handle = testing::disk_output;
    // A static can be used in the lambda below without a capture, so the lambda still converts to
    // a plain function pointer.
    static FakeConsole* stalling;
    stalling = &c;
    // The reader stops reading just before the run-time error's report.
    const auto flow = [](Console&) {
        stalling->stalled_reader = testing::disk_output;
        raise_error(ErrorNumber::division_by_zero, ErrorSite{0x0D10, 0x002A});
    };
    NoSpooler spooler;
    // Time is taken from the fake's own clock, so the bound does not depend on how fast the
    // machine is.
    const unsigned long long started = c.now;
    EXPECT_EQ(run_in_console(flow, c, spooler), 1);
    EXPECT_LE(c.now - started, 2000U) << "waited for the reader past the ending's bound";
    // The test does not set stderr_handle, and the report is expected on console_output, where the
    // fake's standard error then goes.
    EXPECT_EQ(c.written_to(testing::console_output).rfind("Division by zero", 0), 0U)
        << "the report said on standard error instead";
}

// Every start step is undone at the end, the crash step's handlers too: a
// second run does not chain the terminate handler to itself.
TEST(RunInConsole, TheCrashHandlersFoundArePutBack) {
    const std::terminate_handler found_terminate = std::get_terminate();
    // The filter in place can be read only by setting another, which returns the old one; the next
    // line puts it back at once.
    const LPTOP_LEVEL_EXCEPTION_FILTER found_filter = SetUnhandledExceptionFilter(nullptr);
    SetUnhandledExceptionFilter(found_filter);
    for (int run = 0; run < 2; ++run) {
        FakeConsole c;
        for (const auto& r : typed(typical_pass)) c.input.push_back(r);
        NoSpooler spooler;
        EXPECT_EQ(run_in_console(run_program_flow, c, spooler), 0);
        EXPECT_EQ(std::get_terminate(), found_terminate) << run;
        // Sets the found filter and returns the one in place, so the check itself changes nothing
        // when the two agree.
        EXPECT_EQ(SetUnhandledExceptionFilter(found_filter), found_filter) << run;
    }
}

}  // namespace
}  // namespace dipcalc
