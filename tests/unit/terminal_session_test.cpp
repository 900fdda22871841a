/*
 * Takes a terminal session through raw mode, feature switches, stop, resume and restore, and
 * checks the terminal settings and the bytes that come out. Most tests run on fake system calls: a
 * test presets settings and failures in them and reads back what was set and written. Session and
 * program write through one output channel, so the order of their bytes counts as well. The last
 * test needs a real pseudo-terminal and a forked child, because dying of a signal would take the
 * test process with it.
 */
#include "posix/terminal_session.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "fake_system_calls.h"
#include "posix/signals.h"
#include "posix/descriptor_output.h"
#include "support/expected_ending.h"

namespace dipcalc {
namespace {

using testing::FakeSystemCalls;

// Line-mode settings with the flags set that raw mode has to clear, so a bit left alone shows up.
// VMIN is 0 here so that the 1 expected in raw mode can come from the session alone.
termios cooked() {
    termios t{};
    t.c_iflag = ICRNL | IXON | BRKINT;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
    t.c_cc[VMIN] = 0;
    return t;
}

// A session on the fake terminal, writing through its output channel.
struct SessionRig {
    // The order of the members matters twice. Each is built from the ones above it, and the tests
    // unpack the rig by structured binding, which goes by position and not by name.
    FakeSystemCalls sys;
    ErrorSite step_site;
    DescriptorOutput out{sys, FakeSystemCalls::output_fd, true, step_site};
    TerminalSession session{sys, FakeSystemCalls::input_fd, &out};
};

TEST(TerminalSession, RawModeTurnsOffWhatWouldEatKeys) {
    SessionRig rig;
    auto& [sys, step_site, out, session] = rig;
    sys.attributes = cooked();
    ASSERT_TRUE(session.enter_raw_mode());
    // A reference, not a copy: the checks on it must come before restore(), which puts the old
    // values back into the same object.
    const termios& raw = sys.attributes;
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0U) << "Ctrl+C, Ctrl+Z and Ctrl+\\ arrive as bytes";
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0U) << "Enter stays CR, Ctrl+S and Ctrl+Q arrive as bytes";
    EXPECT_EQ(raw.c_oflag & OPOST, 0U);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    session.restore();
    const termios want = cooked();
    EXPECT_EQ(sys.attributes.c_lflag, want.c_lflag);
    EXPECT_EQ(sys.attributes.c_iflag, want.c_iflag);
    EXPECT_EQ(sys.attributes.c_oflag, want.c_oflag);
}

// Keys typed before the start wait in the terminal as its line mode read
// them: the count of them is taken when raw mode begins, and only from a
// terminal that was in line mode.
TEST(TerminalSession, CountsTheBytesTypedInLineMode) {
    struct Case {
        const char* name;
        // Replaces the whole c_lflag of cooked(); the row that leaves out ICANON stands for a
        // terminal already raw.
        tcflag_t local_flags;
        const char* waiting;
        std::size_t expected;
    };
    // The count is in bytes and includes the line ends: "50\n10\n" is 3 + 3 = 6.
    const Case cases[] = {
        {"line mode, entries waiting", ECHO | ICANON | ISIG, "50\n10\n", 6},
        {"line mode, nothing waiting", ECHO | ICANON | ISIG, "", 0},
        {"already raw: the bytes are raw", ISIG, "50\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig;
        auto& [sys, step_site, out, session] = rig;
        sys.attributes = cooked();
        sys.attributes.c_lflag = c.local_flags;
        if (*c.waiting) sys.type(c.waiting);
        ASSERT_TRUE(session.enter_raw_mode());
        EXPECT_EQ(session.typed_in_line_mode(), c.expected);
    }
}

// Without the old settings there is nothing to go back to, so raw mode must not be tried at all.
// The count of 0 covers both the entry and the restore() after it.
TEST(TerminalSession, SettingsThatCannotBeReadChangeNothing) {
    SessionRig rig;
    auto& [sys, step_site, out, session] = rig;
    sys.attributes_fail = true;
    EXPECT_FALSE(session.enter_raw_mode());
    session.restore();
    EXPECT_EQ(sys.attribute_sets, 0);
}

TEST(TerminalSession, SettingsThatCannotBeSetLeaveTheSessionCooked) {
    SessionRig rig;
    auto& [sys, step_site, out, session] = rig;
    sys.attributes = cooked();
    sys.set_attributes_fail = true;
    EXPECT_FALSE(session.enter_raw_mode());
    // Read right after the failed entry, because later calls may overwrite errno.
    EXPECT_EQ(errno, EIO) << "the caller can say why";
    EXPECT_FALSE(session.raw());
    // Setting works again from here, so a restore() that wrongly tried to undo something would
    // succeed and be counted.
    sys.set_attributes_fail = false;
    session.restore();
    EXPECT_EQ(sys.attribute_sets, 0) << "nothing to undo";
}

// Each switch_on() sends its first sequence at once and keeps the second for the way back. The
// undo sequences run in reverse order of switching on.
TEST(TerminalSession, RestoreUndoesLastFirstAndOnlyOnce) {
    SessionRig rig;
    auto& [sys, step_site, out, session] = rig;
    sys.attributes = cooked();
    session.enter_raw_mode();
    // An empty first sequence sends nothing, yet its undo is kept: it comes out last because it
    // was registered first.
    session.switch_on("", "[cursor shown]");
    session.switch_on("[paste on]", "[paste off]");
    session.switch_on("[kitty push]", "[kitty pop]");
    EXPECT_EQ(sys.written, "[paste on][kitty push]");
    sys.written.clear();
    session.restore();
    EXPECT_EQ(sys.written, "[kitty pop][paste off][cursor shown]");
    // Taken after the first restore(), so the comparison below shows that neither the second one
    // nor resume() touches the settings again.
    const int sets = sys.attribute_sets;
    session.restore();
    session.resume();  // an ended session stays ended
    EXPECT_EQ(sys.written, "[kitty pop][paste off][cursor shown]");
    EXPECT_EQ(sys.attribute_sets, sets);
}

// Unlike restore(), suspend() keeps the list of sequences: resume() sends the switch-on bytes
// again and goes back to raw mode.
TEST(TerminalSession, StoppedJobGivesTheTerminalBackAndTakesItAgain) {
    SessionRig rig;
    auto& [sys, step_site, out, session] = rig;
    sys.attributes = cooked();
    session.enter_raw_mode();
    session.switch_on("[on]", "[off]");
    sys.written.clear();
    session.suspend();
    EXPECT_EQ(sys.written, "[off]");
    EXPECT_NE(sys.attributes.c_lflag & ECHO, 0U);
    session.resume();
    EXPECT_EQ(sys.written, "[off][on]");
    EXPECT_EQ(sys.attributes.c_lflag & ECHO, 0U);
    EXPECT_TRUE(session.raw());
}

TEST(TerminalSession, ItsSequencesFollowWhatTheProgramHasWritten) {
    SessionRig rig;
    auto& [sys, step_site, out, session] = rig;
    // The test never flushes, yet "[frame]" must stand before "[on]": the session may not overtake
    // text still held in the channel.
    out.append("[frame]");
    session.switch_on("[on]", "[off]");
    out.append("[next frame]");
    session.suspend();
    EXPECT_EQ(sys.written, "[frame][on][next frame][off]");
}

TEST(TerminalSession, ASequenceThatCannotBeSentEndsTheProgramAtTheNextFlush) {
    SessionRig rig;
    auto& [sys, step_site, out, session] = rig;
    // Queued before switch_on(), so the failure strikes the session's own sequence and not the
    // frame.
    sys.writes.push_back({0, EIO});
    session.switch_on("[paste on]", "[paste off]");
    out.append("frame");
    // Only the flush runs inside expected_ending(): switch_on() itself has to return normally, and
    // the failed write is acted on here.
    const ProgramEnding e = testing::expected_ending([&] { out.flush(); });
    EXPECT_EQ(e.kind, EndingKind::signal);
    EXPECT_EQ(e.signal_number, SIGHUP) << "a terminal that cannot be written is gone";
}

TEST(TerminalSession, NotATerminalIsLeftAlone) {
    FakeSystemCalls sys;
    // With no descriptor and no output channel, switch_on() must drop its sequence without
    // reaching for the null channel.
    TerminalSession session(sys, -1, nullptr);
    EXPECT_FALSE(session.enter_raw_mode());
    session.switch_on("[on]", "[off]");
    session.restore();
    EXPECT_EQ(sys.written, "");
    EXPECT_EQ(sys.attribute_sets, 0);
}

// Collects what is waiting on the descriptor until nothing arrives for 50 ms.
std::string read_available(int fd) {
    std::string bytes;
    char buffer[256];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 50) > 0) {  // the child is gone: what it wrote is there already
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // poll() also reports a hangup as ready; without this exit a closed or failing descriptor
        // would keep the loop spinning.
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

struct FatalCase {
    const char* name;
    int signal;
};

const FatalCase fatal_cases[] = {
    {"segmentation fault", SIGSEGV},
    {"abort", SIGABRT},
    {"quit", SIGQUIT},
    {"a second SIGTERM while the first is pending", SIGTERM},
};

// A real pseudo-terminal: the child makes its changes and dies of the signal;
// the terminal must come back as it was and the child's status name the signal.
TEST(TerminalSession, DeadlySignalRestoresFromTheHandlerAndKeepsItsStatus) {
    for (const FatalCase& c : fatal_cases) {
        SCOPED_TRACE(c.name);
        int master = -1;
        int slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios before{};
        tcgetattr(slave, &before);
        const pid_t child = fork();
        if (child == 0) {
            // The deaths are deliberate, so no core files should be left behind.
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            SignalWatch signals;
            ErrorSite step_site;
            DescriptorOutput out(os_calls(), slave, true, step_site);
            TerminalSession session(os_calls(), slave, &out);
            session.enter_raw_mode();
            // The switch-on half is empty, so the cursor sequence can reach the master side only
            // through the undo.
            session.switch_on("", "\x1b[?25h");
            if (c.signal == SIGTERM) raise(SIGTERM);  // the first one is only recorded
            raise(c.signal);
            // Reached only if the signal did not kill. The normal exit then fails the WIFSIGNALED
            // check, and _exit keeps the child from running on into the parent's tests.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        termios after{};
        // The parent has held its own slave descriptor open all along, so the settings can still
        // be read after the child's death.
        tcgetattr(slave, &after);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_NE(read_available(master).find("\x1b[?25h"), std::string::npos);
        close(master);
        close(slave);
    }
}

}  // namespace
}  // namespace dipcalc
