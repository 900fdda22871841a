#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "terminal_rig.h"
#include "posix/system_calls.h"
#include "posix/found_at_start.h"
#include "posix/run_on_terminal.h"
#include "posix/terminfo.h"
#include "posix/terminal_device.h"
#include "terminal/ending.h"

namespace dipcalc {

namespace {

using testing::FakeSystemCalls;
using testing::RecordingDisplay;
using ReadKind = FakeSystemCalls::Read::Kind;

const ErrorSite site{0x1A2B, 0x03F5};
const std::string report = "\r\nDivision by zero in line No line number in module DIPCALC  at address 1A2B:03F5\r\n";
const std::string key_wait = "\r\nHit any key to return to system\r\n";

struct EndingCase {
    const char* name;
    ProgramEnding ending;
    bool key_wait_allowed;
    std::vector<std::string> reads;  // what the terminal sends during the ending; "" is a pause
    bool terminal_gone;              // and then it hangs up
    std::string plain;
    int status;
};

const ProgramEnding division{EndingKind::run_time_error, ErrorNumber::division_by_zero, site, 0};
const ProgramEnding on_break{EndingKind::break_key, ErrorNumber::none, {}, 0};
const ProgramEnding normal{};
const ProgramEnding terminated{EndingKind::signal, ErrorNumber::none, {}, SIGTERM};

const EndingCase ending_cases[] = {
    {"error on a console: report, then the key wait", division, true, {"", "k"}, false, report + key_wait, 1},
    {"error with redirected input or output: no key wait", division, false, {}, false, report, 1},
    {"break: *Break* at the cursor, then the key wait", on_break, true, {"", "k"}, false, "*Break*" + key_wait,
     130},
    {"break without a console: *Break* alone", on_break, false, {}, false, "*Break*", 130},
    {"keys typed ahead and bare modifiers do not end the wait", division, true,
     {"typed ahead", "", "\x1b[57441u", "", "k"}, false, report + key_wait, 1},
    {"normal end writes nothing and does not wait", normal, true, {}, false, "", 0},
    {"a signal ending writes nothing and does not wait", terminated, true, {}, false, "", 128 + SIGTERM},
    {"terminal gone during the key wait: the end of a hang-up", division, true, {}, true,
     report + "\r\nHit any key to return to system", 128 + SIGHUP},
};

TEST(EndingOnTerminal, EachEndingWritesItsTextAndWaitsOnlyOnAConsole) {
    for (const EndingCase& c : ending_cases) {
        SCOPED_TRACE(c.name);
        testing::TerminalRig rig;
        FakeSystemCalls& sys = rig.sys;
        RecordingDisplay& display = rig.display;
        TerminalDevice& device = rig.device;
        const TextScreen& screen = rig.screen;
        for (const std::string& r : c.reads) {
            if (r.empty()) {
                sys.then(ReadKind::gap);
            } else {
                sys.type(r);
            }
        }
        if (c.terminal_gone) sys.then(ReadKind::io_error);
        const long long start = sys.clock;

        const ProgramEnding done = carry_out_ending(c.ending, {screen, display, device, sys, c.key_wait_allowed});

        EXPECT_EQ(display.plain, c.plain);
        EXPECT_EQ(exit_status(done), c.status);
        EXPECT_EQ(display.plain_begins, 1) << "the last screen is drawn first";
        EXPECT_TRUE(sys.reads.empty() || c.terminal_gone) << "the wait read every key it was sent";
        if (c.plain.find("Hit any key") != std::string::npos) {
            EXPECT_GE(sys.clock - start, 100) << "a brief pause";
        }
    }
}

TEST(EndingOnTerminal, BreakDiscardsKeysTypedAhead) {
    testing::TerminalRig rig;
    FakeSystemCalls& sys = rig.sys;
    RecordingDisplay& display = rig.display;
    TerminalDevice& device = rig.device;
    const TextScreen& screen = rig.screen;
    sys.type("queued");
    device.collect_input();
    sys.type("on the way");
    carry_out_ending(on_break, {screen, display, device, sys, false});
    EXPECT_EQ(device.peek_key(), nullptr);
    EXPECT_TRUE(sys.reads.empty());
}

// With no descriptor left for the signal pipe the program cannot see a
// break or a resize: it says so and ends before the flow starts.
TEST(RunOnTerminal, WithoutTheSignalWatchTheProgramSaysWhyAndEnds) {
    int error_pipe[2];
    ASSERT_EQ(pipe(error_pipe), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(error_pipe[1], 2);
        for (int fd = 3; fd < 64; ++fd) close(fd);
        os_calls().is_terminal(0);  // the sanitizer checks its first virtual call while it can read /proc
        const rlimit only_three{3, 3};
        setrlimit(RLIMIT_NOFILE, &only_three);
        _exit(run_on_terminal([](Console&) { _exit(99); }));
    }
    close(error_pipe[1]);
    std::string said;
    char buffer[256];
    for (long n; (n = read(error_pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    close(error_pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(said, "dipcalc: cannot watch for signals: Too many open files\n");
}

}  // namespace

namespace {

// With the system's terminal database, and as if it had no entry for the
// name (the names alone then decide, as before there was a database).
struct TermCase {
    const char* term;  // null: TERM unset
    OutputMode on_a_terminal;
    OutputMode without_description;
};

constexpr OutputMode plain = OutputMode::dumb_terminal;
constexpr OutputMode drawn = OutputMode::drawn;

const TermCase term_cases[] = {
    {nullptr, plain, plain},
    {"", plain, plain},
    {"dumb", plain, plain},
    {"dumb-emacs-ansi", plain, plain},  // its entry has cup, but the name says dumb
    {"unknown", plain, plain},          // an entry without cup
    {"dialup", plain, plain},
    {"network", plain, plain},
    {"lpr", plain, plain},              // hard copy
    {"printer", plain, plain},
    {"glasstty", plain, plain},
    {"tty33", plain, drawn},            // a teletype: hard copy, by its entry only
    {"xterm-256color", drawn, drawn},
    {"xterm", drawn, drawn},
    {"linux", drawn, drawn},
    {"screen", drawn, drawn},
    {"tmux-256color", drawn, drawn},
    {"vt100", drawn, drawn},
    {"dumbbell", drawn, drawn},  // no entry; only "dumb" itself and its "dumb-" variants
    {"DUMB", drawn, drawn},      // no entry; terminal names are lower case
};

TEST(OutputMode, FromTermOnATerminal) {
    for (const TermCase& c : term_cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        EXPECT_EQ(output_mode(true, c.term, read_terminfo(c.term)), c.on_a_terminal);
        EXPECT_EQ(output_mode(true, c.term, TerminalCapabilities{}), c.without_description);
    }
}

TEST(OutputMode, WithoutATerminalAlwaysATranscript) {
    for (const TermCase& c : term_cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        EXPECT_EQ(output_mode(false, c.term, read_terminfo(c.term)), OutputMode::transcript);
    }
}

}  // namespace

}  // namespace dipcalc
