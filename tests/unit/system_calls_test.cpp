/*
 * Drives the write and read loops, and the output channel built on them, against a fake that plays
 * back scripted results of system calls. The first tables check how short transfers and errno
 * values become an IoStatus. The later ones check what a failed or stalled write does to the
 * program: which ending leaves flush, how long the wait lasts on the fake's clock, and whether the
 * channel still sends afterwards. Where a signal matters it is raised before the call under test,
 * so that the wait finds it already pending.
 */
#include "posix/system_calls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "console/endings.h"
#include "fake_system_calls.h"
#include "posix/signals.h"
#include "posix/descriptor_output.h"
#include "support/expected_ending.h"

namespace dipcalc {
namespace {

using testing::FakeSystemCalls;
using Write = FakeSystemCalls::Write;
using ReadKind = FakeSystemCalls::Read::Kind;

constexpr int out_fd = FakeSystemCalls::output_fd;
constexpr int in_fd = FakeSystemCalls::input_fd;

// `give_up` is a plain function pointer, and this one stands for a program that is already being
// ended. A null pointer in the table means that nothing asks the loop to stop.
bool always_give_up() { return true; }

struct WriteCase {
    const char* name;
    // Each entry is one write: the most bytes it takes and, if given, the errno it fails with.
    // Writes past the script are not limited: {3}, {1}, {2} take "abcdef" and a fourth write takes
    // "ghij".
    std::vector<Write> script;
    bool (*give_up)();
    IoStatus status;
    // For the write that takes nothing the script sets no errno, so the expected EIO has to come
    // from write_all itself.
    int error;
    // What reached the descriptor, also on failure: with {4} and then EIO the first four bytes are
    // out and cannot be taken back.
    std::string written;
};

const WriteCase write_cases[] = {
    {"short writes continue where they stopped", {{3}, {1}, {2}}, nullptr, IoStatus::ok, 0, "abcdefghij"},
    {"EINTR retries", {{1 << 30, EINTR}, {4}}, nullptr, IoStatus::ok, 0, "abcdefghij"},
    {"EAGAIN waits for room and retries", {{2}, {1 << 30, EAGAIN}}, nullptr, IoStatus::ok, 0, "abcdefghij"},
    {"EIO fails with what went out before", {{4}, {1 << 30, EIO}}, nullptr, IoStatus::failed, EIO, "abcd"},
    {"a write that takes nothing fails instead of spinning", {{0}}, nullptr, IoStatus::failed, EIO, ""},
    {"EINTR while the program is being ended gives up", {{1 << 30, EINTR}}, always_give_up, IoStatus::failed,
     EINTR, ""},
    // On a blocking descriptor a signal cuts a waiting write short: the next would wait again.
    {"a short write while the program is being ended gives up", {{4}}, always_give_up, IoStatus::failed, EINTR,
     "abcd"},
};

TEST(WriteAll, EveryByteOrAClassifiedFailure) {
    for (const WriteCase& c : write_cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls sys;
        sys.writes.assign(c.script.begin(), c.script.end());
        const IoResult r = write_all(sys, out_fd, "abcdefghij", c.give_up);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(sys.written, c.written);
    }
}

struct ReadCase {
    const char* name;
    std::vector<FakeSystemCalls::Read> script;
    IoStatus status;
    int error;
    std::string bytes;
};

const ReadCase read_cases[] = {
    {"bytes", {{ReadKind::bytes, "xy"}}, IoStatus::ok, 0, "xy"},
    {"EINTR is retried, never an empty read", {{ReadKind::interrupted, ""}, {ReadKind::bytes, "z"}}, IoStatus::ok,
     0, "z"},
    {"EAGAIN waits and retries", {{ReadKind::would_block, ""}, {ReadKind::bytes, "q"}}, IoStatus::ok, 0, "q"},
    {"end of file", {{ReadKind::end_of_file, ""}}, IoStatus::end_of_file, 0, ""},
    {"EIO of a terminal that hung up", {{ReadKind::io_error, ""}}, IoStatus::failed, EIO, ""},
};

TEST(ReadSome, ResultIsClassified) {
    for (const ReadCase& c : read_cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls sys;
        sys.reads.assign(c.script.begin(), c.script.end());
        char buffer[16];
        const IoResult r = read_some(sys, in_fd, buffer, sizeof buffer);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        // The text is built from r.count bytes, so the rows for end of file and EIO also demand a
        // count of 0; the buffer is not initialised and holds nothing to compare.
        EXPECT_EQ(std::string(buffer, r.count), c.bytes);
    }
}

struct ChannelCase {
    const char* name;
    int error;
    bool is_terminal;
    // The two signal rows expect an empty site although the channel is given one; the run-time
    // error alone carries the place of the running step.
    ProgramEnding ending;
};

const ChannelCase channel_cases[] = {
    {"a pipe without a reader ends as SIGPIPE would", EPIPE, false,
     {EndingKind::signal, ErrorNumber::none, {}, SIGPIPE}},
    {"a terminal that went away ends as a hang-up", EIO, true, {EndingKind::signal, ErrorNumber::none, {}, SIGHUP}},
    {"a full disk is a device I/O error at the running step", ENOSPC, false,
     {EndingKind::run_time_error, ErrorNumber::device_io_error, {0x0D1B, 0x0012}, 0}},
};

TEST(OutputChannel, AFailedWriteEndsTheProgramOnceThenDropsOutput) {
    for (const ChannelCase& c : channel_cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls sys;
        // 1 << 30 is more than the tests ever write, so the size sets no limit and the errno alone
        // decides. The script has just this one entry: a second write would succeed and show up in
        // `written`.
        sys.writes.push_back({1 << 30, c.error});
        ErrorSite step_site{0x0D1B, 0x0012};
        DescriptorOutput out(sys, out_fd, c.is_terminal, step_site);
        out.append("frame");
        const ProgramEnding e = testing::expected_ending([&] { out.flush(); });
        EXPECT_EQ(e.kind, c.ending.kind);
        EXPECT_EQ(e.number, c.ending.number);
        EXPECT_EQ(e.signal_number, c.ending.signal_number);
        EXPECT_EQ(e.site, c.ending.site);
        // Once the ending has been raised, further output is discarded without a system call.
        // Otherwise the cleanup on the way out would fail again and raise a second ending over the
        // first; write_calls staying at 1 proves that no second attempt was made.
        out.append("goodbye");
        EXPECT_NO_THROW(out.flush());
        out.flush_quietly();
        EXPECT_EQ(sys.written, "");
        EXPECT_EQ(sys.write_calls, 1);
    }
}


// A reader that stalled: the wait for room watches the signal pipe. A
// SIGTERM or SIGHUP ends the program, a break gives the write up and ends it
// with "*Break*", a resize only waits on; in the ending the wait is bounded.
struct StalledCase {
    const char* name;
    int signal;       // raised before the write, 0 for none
    int limit_ms;     // the ending's limit, -1 for none
    // How many polls find no room before the reader takes bytes again: 3 lets the wait succeed, 1
    // << 20 stands for a reader that does not come back during the test.
    int stalled_polls;
    ProgramEnding ending;  // kind normal: the flush returns
    bool broken;
};

const StalledCase stalled_cases[] = {
    {"SIGTERM ends the program", SIGTERM, -1, 1 << 20, {EndingKind::signal, ErrorNumber::none, {}, SIGTERM}, false},
    {"SIGHUP ends the program", SIGHUP, -1, 1 << 20, {EndingKind::signal, ErrorNumber::none, {}, SIGHUP}, false},
    {"SIGINT is a break", SIGINT, -1, 1 << 20, {EndingKind::break_key, ErrorNumber::none, {}, 0}, false},
    {"SIGWINCH waits on until the reader takes it", SIGWINCH, -1, 3, {}, false},
    {"the ending gives up on a reader that stays stalled", 0, 1000, 1 << 20, {}, true},
};

TEST(OutputChannel, AStalledReaderIsWaitedForWithTheSignalsWatched) {
    for (const StalledCase& c : stalled_cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls sys;
        // Must exist before std::raise below: by default SIGTERM, SIGHUP and SIGINT would end the
        // test process itself.
        SignalWatch signals;
        // One EAGAIN sends the flush into its wait for room; after that the polls decide.
        sys.writes.push_back({1 << 30, EAGAIN});
        sys.output_stalled_polls = c.stalled_polls;
        ErrorSite step_site;
        DescriptorOutput out(sys, out_fd, true, step_site);
        out.limit_waits(c.limit_ms);
        if (c.signal != 0) std::raise(c.signal);
        out.append("frame");
        const long long before = sys.clock;
        // A flush that returns gives no ending, and the default ProgramEnding then compares as
        // kind normal.
        const ProgramEnding ending = testing::ending_of([&] { out.flush(); }).value_or(ProgramEnding{});
        EXPECT_EQ(ending.kind, c.ending.kind);
        EXPECT_EQ(ending.signal_number, c.ending.signal_number);
        EXPECT_EQ(out.broken(), c.broken);
        if (c.limit_ms >= 0) {
            EXPECT_GE(sys.clock - before, c.limit_ms);
            EXPECT_LE(sys.clock - before, c.limit_ms + 10) << "given up in bounded time";
            // The first flush used up the 1000 ms and broke the channel. The second must drop
            // "more" at once, so the clock still stands at 1000 and not at 2000.
            out.append("more");
            out.flush();
            EXPECT_EQ(sys.clock - before, c.limit_ms) << "after that, nothing waits again";
        }
        // Of the rows above only SIGWINCH gets here: after three stalled polls the write is
        // repeated and the whole frame goes out.
        if (c.ending.kind == EndingKind::normal && !c.broken) {
            EXPECT_EQ(sys.written, "frame");
        }
    }
}

// The terminal given back for a stop, to a reader that stalled: the wait is
// bounded as an ending's, but the channel stays whole for the redraw after
// the stop, once the reader takes bytes again.
TEST(OutputChannel, AStopGivesUpOnAStalledReaderAndDrawsAgainAfterIt) {
    FakeSystemCalls sys;
    SignalWatch signals;
    sys.writes.push_back({1 << 30, EAGAIN});
    sys.output_stalled_polls = 1 << 20;
    ErrorSite step_site;
    DescriptorOutput out(sys, out_fd, true, step_site);
    // Unlike limit_waits in the test before, running out of this limit must not leave the channel
    // broken, since the program goes on after the stop.
    out.limit_waits_for_a_stop(1000);
    const long long before = sys.clock;
    out.append("park");
    out.flush();
    EXPECT_EQ(sys.clock - before, 1000);
    out.write_now("restore");
    EXPECT_EQ(sys.clock - before, 1000) << "after one that timed out, nothing waits again";
    // Lifting the limit must also end the state in which nothing waits or is sent, or the redraw
    // would be lost too. "park" and "restore" are dropped for good: the final text is "redraw"
    // alone, so no stale bytes come out ahead of it.
    out.limit_waits_for_a_stop(-1);
    sys.output_stalled_polls = 0;
    out.append("redraw");
    out.flush();
    EXPECT_FALSE(out.broken());
    EXPECT_EQ(sys.written, "redraw");
}

// A read that finds nothing after all (another reader took the bytes) waits
// with the signal pipe watched: SIGTERM ends the wait.
TEST(ReadSome, AWaitInsideTheReadEndsForATermination) {
    FakeSystemCalls sys;
    SignalWatch signals;
    sys.reads.push_back({ReadKind::would_block, ""});
    // Raised before the read starts: the signal stays pending in the watched pipe, so the wait
    // after the empty read ends at once. The script holds no second read, and the failure is
    // reported as EINTR although no read returned that errno.
    std::raise(SIGTERM);
    char buffer[16];
    const IoResult r = read_some(sys, in_fd, buffer, sizeof buffer, termination_watch(-1));
    EXPECT_EQ(r.status, IoStatus::failed);
    EXPECT_EQ(r.error, EINTR);
}

}  // namespace
}  // namespace dipcalc
