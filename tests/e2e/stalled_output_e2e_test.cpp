// A reader that stalls on a descriptor a parent left non-blocking: the
// program waits for room with the signals watched. SIGTERM, SIGHUP and a
// break end it by that signal within a bounded time; the terminal's settings
// are given back all the same, and the room the reader makes again goes to
// the bytes that give its modes back first.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "child_process.h"
#include "screen_assertions.h"
#include "terminal_modes.h"

#ifndef DIPCALC_BINARY
#error "DIPCALC_BINARY must name the program under test"
#endif

namespace dipcalc::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Bytes the process has written so far.
long long bytes_written(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") return value;
    }
    return -1;
}

// Waits until the program has written about what a pipe or a terminal holds
// and then writes nothing for a while: its reader has stalled it. False
// when the deadline passes first.
bool wait_until_stalled(pid_t pid, Millis deadline = Millis{10000}) {
    const auto give_up = Clock::now() + deadline;
    long long last = -1;
    auto unchanged_since = Clock::now();
    while (Clock::now() < give_up) {
        if (reap_if_ended(pid)) return false;
        const long long now = bytes_written(pid);
        if (now != last) {
            last = now;
            unchanged_since = Clock::now();
        } else if (now > 8 * 1024 && Clock::now() - unchanged_since > Millis{300}) {
            return true;
        }
        std::this_thread::sleep_for(Millis{10});
    }
    return false;
}

// Keys typed before raw mode would be a cooked line: wait for it.
bool wait_until_raw(int terminal, Millis deadline = Millis{5000}) {
    const auto give_up = Clock::now() + deadline;
    while (Clock::now() < give_up) {
        termios now{};
        if (tcgetattr(terminal, &now) == 0 && (now.c_lflag & ICANON) == 0) return true;
        std::this_thread::sleep_for(Millis{5});
    }
    return false;
}

// Something the program has not yet written must differ each time, or an
// unchanged screen sends nothing: types entries it refuses, each one its
// own, each once the program has answered the one before, until an answer
// no longer gets out: the terminal is full.
bool stall_by_typing(int master, pid_t pid, Millis deadline = Millis{10000}) {
    const auto give_up = Clock::now() + deadline;
    for (int i = 0; Clock::now() < give_up; ++i) {
        const long long before = bytes_written(pid);
        const std::string entry = "x" + std::to_string(i) + "\r";
        if (write(master, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size())) return false;
        const auto quiet_until = Clock::now() + Millis{300};
        while (bytes_written(pid) == before) {
            if (Clock::now() > quiet_until) return before > 8 * 1024;
            std::this_thread::sleep_for(Millis{1});
        }
    }
    return false;
}

ExitStatus wait_for_end(pid_t pid, Millis deadline = Millis{5000}) {
    const auto give_up = Clock::now() + deadline;
    while (Clock::now() < give_up) {
        if (auto status = reap_if_ended(pid)) return *status;
        std::this_thread::sleep_for(Millis{5});
    }
    kill_and_reap(pid);
    return ExitStatus{};
}

std::string redo_lines(const char* line_end, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += std::string("x") + line_end;
    return lines;
}

struct StalledCase {
    const char* name;
    int signal;
    ExitStatus status;
};

DIPCALC_E2E_PRINTS_NAME(StalledCase)

const StalledCase terminal_cases[] = {
    {"Terminate", SIGTERM, ExitStatus::signalled(SIGTERM)},
    {"HangUp", SIGHUP, ExitStatus::signalled(SIGHUP)},
    {"Interrupt", SIGINT, ExitStatus::signalled(SIGINT)},
};

class StalledTerminalTest : public ::testing::TestWithParam<StalledCase> {};

// Waits until the program has written nothing for a while: it waits for a key.
bool wait_until_idle(pid_t pid, Millis deadline = Millis{5000}) {
    const auto give_up = Clock::now() + deadline;
    long long last = -1;
    auto unchanged_since = Clock::now();
    while (Clock::now() < give_up) {
        const long long now = bytes_written(pid);
        if (now != last) {
            last = now;
            unchanged_since = Clock::now();
        } else if (now > 0 && Clock::now() - unchanged_since > Millis{300}) {
            return true;
        }
        std::this_thread::sleep_for(Millis{10});
    }
    return false;
}

// How the terminal stops taking the program's output.
enum class Stall {
    filled,       // typed at until the program's answers no longer get out: it waits in a write
    flow_stopped  // output stopped (as by XOFF) while the program waits for a key
};

// The program on a terminal nobody reads: a non-blocking one, whose writes
// fail with EAGAIN, or a blocking one, whose writes wait in the system until
// a signal cuts them short.
struct StalledTerminal {
    int master = -1;
    int slave = -1;
    termios at_start{};
    pid_t pid = -1;         // the child started
    pid_t calculator = -1;  // the program: the child, or the child's child under a shell

    // `shell`: a command for sh, with the program as $0, or "" to start the
    // program itself. False with the reason in the test's failures.
    bool start(bool blocking = false, const std::string& shell = "", Stall stall = Stall::filled) {
        winsize size{25, 80, 0, 0};
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0 || tcgetattr(slave, &at_start) != 0) {
            ADD_FAILURE() << "no terminal";
            return false;
        }
        if (!blocking) make_nonblocking(slave);
        ChildSetup setup;
        setup.program = shell.empty() ? DIPCALC_BINARY : "/bin/sh";
        if (!shell.empty()) setup.args = {"-c", shell, DIPCALC_BINARY};
        setup.environment = session_environment(false);
        setup.stdin_fd = setup.stdout_fd = setup.stderr_fd = slave;
        setup.controlling_terminal = slave;
        pid = spawn_child(setup);
        if (!wait_until_raw(slave)) ADD_FAILURE() << "the program never took the terminal";
        else if ((calculator = shell.empty() ? pid : child_of(pid)) <= 0) ADD_FAILURE() << "no program under the shell";
        else if (stall == Stall::filled && !stall_by_typing(master, calculator))
            ADD_FAILURE() << "the program never filled the terminal";
        else if (stall == Stall::flow_stopped && (!wait_until_idle(calculator) || tcflow(slave, TCOOFF) != 0))
            ADD_FAILURE() << "the program never waited for a key";
        else return true;
        return false;
    }
    ~StalledTerminal() {
        if (calculator > 0 && calculator != pid) kill(calculator, SIGKILL);
        if (pid > 0 && !reap_if_ended(pid)) kill_and_reap(pid);
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    // The terminal's settings as the program found them.
    ::testing::AssertionResult given_back() const {
        termios at_end{};
        if (tcgetattr(slave, &at_end) != 0) return ::testing::AssertionFailure() << "no terminal";
        if ((at_end.c_lflag & (ECHO | ICANON | ISIG)) == (at_start.c_lflag & (ECHO | ICANON | ISIG)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the terminal left in raw mode";
    }
};

// The program's terminal is non-blocking and nobody reads what it draws.
TEST_P(StalledTerminalTest, EndsInBoundedTime) {
    StalledTerminal t;
    ASSERT_TRUE(t.start());
    kill(t.pid, GetParam().signal);
    EXPECT_EQ(wait_for_end(t.pid), GetParam().status);
    t.pid = -1;  // reaped
    EXPECT_TRUE(t.given_back());
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, StalledTerminalTest, ::testing::ValuesIn(terminal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop asked for while the terminal is stalled, blocking or not: the
// restore before the stop waits no longer than an ending's, and one SIGTERM
// then ends the program, whatever it was writing. Started on its own, the
// program leads its session and the system drops its stops: it goes on.
TEST(StalledTerminalStop, OneTerminationEndsTheProgramAfterAStop) {
    for (const bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        StalledTerminal t;
        ASSERT_TRUE(t.start(blocking, "", Stall::flow_stopped));
        kill(t.pid, SIGTSTP);
        std::this_thread::sleep_for(Millis{1500});
        kill(t.pid, SIGTERM);
        EXPECT_EQ(wait_for_end(t.pid), ExitStatus::signalled(SIGTERM));
        t.pid = t.calculator = -1;  // reaped
        EXPECT_TRUE(t.given_back());
    }
}

// Under a job-control shell the stop happens, the terminal's settings given
// back, though the terminal takes none of the bytes that restore its modes.
TEST(StalledTerminalStop, TheJobStopsUnderAShell) {
    for (const bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        StalledTerminal t;
        ASSERT_TRUE(t.start(blocking, "set -m; \"$0\"; sleep 60", Stall::flow_stopped));
        kill(t.calculator, SIGTSTP);
        EXPECT_TRUE(wait_until_stopped(t.calculator));
        EXPECT_TRUE(t.given_back());
    }
}

// Everything the terminal holds for its reader, read at once.
std::string drain_terminal(int master) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN)) return bytes;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

const StalledCase restore_cases[] = {
    {"Terminate", SIGTERM, ExitStatus::signalled(SIGTERM)},
    {"HangUp", SIGHUP, ExitStatus::signalled(SIGHUP)},
    {"Interrupt", SIGINT, ExitStatus::signalled(SIGINT)},
    {"Quit", SIGQUIT, ExitStatus::signalled(SIGQUIT)},
};

class StalledTerminalRestoreTest : public ::testing::TestWithParam<StalledCase> {};

// A reader that stalled and reads again a moment after the signal (a slow
// line): what room the terminal has goes to the bytes that give its modes
// back, before any frame that did not get out; what it reads ends with them.
TEST_P(StalledTerminalRestoreTest, ModesAreGivenBackFirst) {
    StalledTerminal t;
    ASSERT_TRUE(t.start());
    kill(t.pid, GetParam().signal);
    std::this_thread::sleep_for(Millis{100});
    // The reader is back: it reads on, and presses a key for a key wait.
    TerminalModes modes;
    std::optional<ExitStatus> status;
    for (const auto give_up = Clock::now() + Millis{5000}; !status && Clock::now() < give_up;) {
        for (const char c : drain_terminal(t.master)) modes.feed(c);
        status = reap_if_ended(t.pid);
        if (!status && write(t.master, "k", 1) != 1) break;
    }
    for (const char c : drain_terminal(t.master)) modes.feed(c);
    if (!status) status = wait_for_end(t.pid);
    t.pid = -1;  // reaped
    EXPECT_EQ(*status, GetParam().status);
    std::string left;
    for (const std::string& line : modes.leftovers()) left += line + "\n";
    EXPECT_EQ(left, "") << "modes left behind";
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, StalledTerminalRestoreTest, ::testing::ValuesIn(restore_cases),
                         [](const auto& info) { return std::string(info.param.name); });

const StalledCase pipe_cases[] = {
    {"Terminate", SIGTERM, ExitStatus::signalled(SIGTERM)},
    {"Interrupt", SIGINT, ExitStatus::signalled(SIGINT)},
};

class StalledPipeTest : public ::testing::TestWithParam<StalledCase> {};

// The transcript goes to a non-blocking pipe nobody reads.
TEST_P(StalledPipeTest, EndsInBoundedTime) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    make_nonblocking(output[1]);
    int dev_null = open("/dev/null", O_WRONLY | O_CLOEXEC);

    ChildSetup setup;
    setup.program = DIPCALC_BINARY;
    setup.environment = session_environment(false);
    setup.stdin_fd = input[0];
    setup.stdout_fd = output[1];
    setup.stderr_fd = dev_null;
    const pid_t pid = spawn_child(setup);
    close(input[0]);
    close(output[1]);
    close(dev_null);
    const std::string typed = redo_lines("\n", 3000);
    ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));

    ASSERT_TRUE(wait_until_stalled(pid)) << "the program never filled the pipe";
    kill(pid, GetParam().signal);
    EXPECT_EQ(wait_for_end(pid), GetParam().status);
    close(input[1]);
    close(output[0]);
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, StalledPipeTest, ::testing::ValuesIn(pipe_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pipe that nobody reads, filled to the brim; its write end blocking or not.
bool open_full_pipe(int fds[2], bool blocking) {
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    make_nonblocking(fds[1]);
    const std::string filler(4096, 'f');
    while (write(fds[1], filler.data(), filler.size()) > 0) {
    }
    return blocking ? fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) & ~O_NONBLOCK) == 0 : true;
}

// Keys typed on the terminal while the transcript waits for a pipe nobody
// reads (dipcalc | sleep 100): the wait reads the keyboard, and a break typed
// there ends the program by SIGINT, as it would anywhere else.
TEST(StalledPipeWithKeys, ABreakTypedWhileTheOutputWaitsEndsTheProgram) {
    for (const bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        int master = -1;
        int slave = -1;
        winsize size{25, 80, 0, 0};
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        termios at_start{};
        ASSERT_EQ(tcgetattr(slave, &at_start), 0);
        int output[2];
        ASSERT_TRUE(open_full_pipe(output, blocking));

        ChildSetup setup;
        setup.program = DIPCALC_BINARY;
        setup.environment = session_environment(false);
        setup.stdin_fd = setup.stderr_fd = slave;
        setup.stdout_fd = output[1];
        setup.controlling_terminal = slave;
        const pid_t pid = spawn_child(setup);
        close(output[1]);
        EXPECT_TRUE(wait_until_raw(slave));
        std::this_thread::sleep_for(Millis{200});  // the first output waits for room by now
        EXPECT_EQ(write(master, "\x03", 1), 1);
        EXPECT_EQ(wait_for_end(pid), ExitStatus::signalled(SIGINT));
        termios at_end{};
        EXPECT_EQ(tcgetattr(slave, &at_end), 0);
        EXPECT_EQ(termios_difference(at_start, at_end), "");
        close(output[0]);
        close(master);
        close(slave);
    }
}

// A report that standard output cannot carry goes to standard error, whose
// reader has stalled (a terminal nobody reads; here a full pipe): the
// report waits for it no longer than the rest of the ending.
TEST(StalledStandardError, TheReportIsGivenUpOnInBoundedTime) {
    for (const bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        int input[2];
        int errors[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        ASSERT_TRUE(open_full_pipe(errors, blocking));
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);

        ChildSetup setup;
        setup.program = DIPCALC_BINARY;
        setup.environment = session_environment(false);
        setup.stdin_fd = input[0];
        setup.stdout_fd = full;
        setup.stderr_fd = errors[1];
        const pid_t pid = spawn_child(setup);
        close(input[0]);
        close(errors[1]);
        close(full);
        const std::string typed = "50\n10\n0.0641\n7.15\n4\n";
        ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        EXPECT_EQ(wait_for_end(pid), ExitStatus::exited(1)) << "Device I/O error";
        close(input[1]);
        close(errors[0]);
    }
}

}  // namespace
}  // namespace dipcalc::e2e
