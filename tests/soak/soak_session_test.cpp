// A soak session must name each way a program can fail on its terminal:
// shown on a stand-in that fails in one way at a time, and on the calculator
// itself, which must come out clean from a plain pass by every ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "soak/soak_session.h"

#ifndef SOAK_MISBEHAVING_PROGRAM
#error "SOAK_MISBEHAVING_PROGRAM must name the stand-in program"
#endif

namespace dipcalc::soak {
namespace {

using namespace std::chrono_literals;

Action typing(std::string bytes) {
    Action a;
    a.bytes = std::move(bytes);
    return a;
}

Action quiet_wait() {
    Action a;
    a.kind = Action::Kind::wait_quiet;
    return a;
}

struct MisbehaviourCase {
    const char* name;
    const char* fault;  // the stand-in's MISBEHAVE
    Ending ending;
    std::string typed;
    const char* finding;  // nullptr: clean
};

void PrintTo(const MisbehaviourCase& c, std::ostream* os) { *os << c.name; }

const MisbehaviourCase misbehaviour_cases[] = {
    {"BehavesAndQuits", "", Ending::typed_quit, "12", nullptr},
    {"BehavesAndIsHungUp", "", Ending::hangup_signal, "12", nullptr},
    {"BehavesAndLosesItsTerminal", "", Ending::pty_closed, "12", nullptr},
    {"RawControlByte", "raw_control", Ending::typed_quit, "", "output: raw control byte"},
    {"BrokenUtf8", "bad_utf8", Ending::typed_quit, "", "output: UTF-8 character cut short"},
    {"WindowTitle", "unknown_sequence", Ending::typed_quit, "", "output: string sequence"},
    {"BrokenSequence", "broken_sequence", Ending::typed_quit, "", "output: control sequence broken off"},
    {"SanitizerReport", "sanitizer_report", Ending::typed_quit, "", "sanitizer report: \"AddressSanitizer"},
    {"Crash", "crash", Ending::typed_quit, "x", "ended with killed by signal 6"},
    {"UnexpectedExitStatus", "exit_status", Ending::typed_quit, "", "ended with exit status 3"},
    {"IgnoresTheHangup", "hang", Ending::hangup_signal, "", "did not end within the limit after SIGHUP"},
    {"SpinsWhenItsTerminalIsGone", "spin_when_gone", Ending::pty_closed, "", "did not end within the limit"},
    {"StopsReading", "stop_reading", Ending::hangup_signal, std::string(300000, 'x'), "the program took no input"},
    {"LeavesRawMode", "leave_raw", Ending::typed_quit, "", "terminal settings not given back: c_iflag"},
    {"LeavesTheCursorHidden", "cursor_left_hidden", Ending::typed_quit, "", "left behind: private mode 25 left off"},
};

class MisbehaviourTest : public ::testing::TestWithParam<MisbehaviourCase> {};

std::string all_of(const SessionResult& r) {
    std::string out = r.ending + "\n";
    for (const std::string& f : r.findings) out += "  " + f + "\n";
    return out;
}

TEST_P(MisbehaviourTest, IsFoundOrNot) {
    const MisbehaviourCase& c = GetParam();
    SessionPlan plan;
    plan.environment = {std::string("MISBEHAVE=") + c.fault};
    plan.ending = c.ending;
    if (!c.typed.empty()) plan.actions.push_back(typing(c.typed));
    plan.actions.push_back(quiet_wait());
    const SoakLimits limits{5s, 1500ms, 500ms};

    const SessionResult r = run_session(plan, SOAK_MISBEHAVING_PROGRAM, limits);
    if (c.finding == nullptr) {
        EXPECT_TRUE(r.findings.empty()) << all_of(r);
    } else {
        const bool named = std::any_of(r.findings.begin(), r.findings.end(),
                                       [&](const std::string& f) { return f.rfind(c.finding, 0) == 0; });
        EXPECT_TRUE(named) << "no finding starts with \"" << c.finding << "\":\n" << all_of(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Soak, MisbehaviourTest, ::testing::ValuesIn(misbehaviour_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MisbehaviourTest, TellsWhetherAHungProgramSpins) {
    SessionPlan plan;
    plan.environment = {"MISBEHAVE=spin_when_gone"};
    plan.ending = Ending::pty_closed;
    const SessionResult r = run_session(plan, SOAK_MISBEHAVING_PROGRAM, SoakLimits{5s, 500ms, 500ms});
    ASSERT_FALSE(r.findings.empty());
    EXPECT_EQ(r.findings[0].find("used 0 CPU ticks"), std::string::npos) << r.findings[0];
}

// The calculator through the typical pass and on to its normal end, by each
// way of ending a session: nothing to find.
class CalculatorPassTest : public ::testing::TestWithParam<Ending> {};

}  // namespace

void PrintTo(Ending ending, std::ostream* os) { *os << name_of(ending); }

namespace {

TEST_P(CalculatorPassTest, IsClean) {
    SessionPlan plan;
    plan.ending = GetParam();
    for (const char* line : {"50\r", "10\r", "0.0641\r", "7.15\r", "2\r", "18\r", "2\r", "20\r", "2\r", "\r"}) {
        plan.actions.push_back(typing(line));
        plan.actions.push_back(quiet_wait());
    }
    const SessionResult r = run_session(plan, DIPCALC_BINARY, SoakLimits{});
    EXPECT_TRUE(r.findings.empty()) << all_of(r);
    EXPECT_EQ(r.ending, GetParam() == Ending::typed_quit ? "exit status 0" : "killed by signal 1 (Hangup)");
}

INSTANTIATE_TEST_SUITE_P(Soak, CalculatorPassTest,
                         ::testing::Values(Ending::typed_quit, Ending::hangup_signal, Ending::pty_closed),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Ending::typed_quit: return std::string("TypedQuit");
                                 case Ending::hangup_signal: return std::string("Hangup");
                                 case Ending::pty_closed: return std::string("TerminalClosed");
                                 case Ending::input_ended: break;  // a session of its own, below
                             }
                             return std::string("?");
                         });

// Entries from a pipe, the last without a line end, the window resized and
// a storm of SIGWINCH meanwhile: the program ends by itself.
TEST(PipedInputSession, IsClean) {
    SessionPlan plan;
    plan.input_piped = true;
    plan.piped_input = "50\n10\r\n0.0641\n7.15\n4";
    plan.ending = Ending::input_ended;
    Action storm;
    storm.kind = Action::Kind::winch_storm;
    storm.rows = 30;
    storm.cols = 100;
    storm.count = 100;
    plan.actions.push_back(storm);
    const SessionResult r = run_session(plan, DIPCALC_BINARY, SoakLimits{});
    EXPECT_TRUE(r.findings.empty()) << all_of(r);
    EXPECT_TRUE(r.ending.ends_with("exit status 0")) << r.ending;
}

// One split action's pauses are bounded, whatever its length: a long
// terminal string typed byte by byte 30 ms apart took 90 s and ended its
// session as over the limit (seeds 2212 and 9000).
TEST(SplitPause, OneActionsPausesHaveABound) {
    const struct {
        std::size_t bytes;
        int millis;
        int pause;
    } rows[] = {
        {2, 30, 30},       // a short sequence keeps its own pace
        {33, 30, 30},      // up to the bound
        {3000, 30, 0},     // a long string goes as fast as it is read back
        {100, 30, 10},
        {1, 0, 0},
    };
    for (const auto& row : rows) {
        Action a = typing(std::string(row.bytes, 'x'));
        a.split = true;
        a.millis = row.millis;
        EXPECT_EQ(split_pause_ms(a), row.pause) << row.bytes << " bytes";
        EXPECT_LE(static_cast<long long>(split_pause_ms(a)) * static_cast<long long>(row.bytes), split_pauses_bound_ms);
    }
}

}  // namespace
}  // namespace dipcalc::soak
