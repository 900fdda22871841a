// Floods of input on the terminal: a paste or keys typed ahead far beyond
// what an entry can hold. The program keeps what fits, beeps, stays at the
// entry, and its memory stays small whatever arrives (its peak resident
// size, VmHWM, read from /proc while it still runs).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

// The sanitizers' own memory dwarfs the program's: the bound is checked in
// the plain build, the behaviour in both.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memory_is_measured = false;
#else
constexpr bool memory_is_measured = true;
#endif
constexpr long memory_bound_kib = 4096;

// The peak resident set of a running process, in KiB; -1 when not known.
long peak_resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

struct Flood {
    const char* name;
    std::string bytes;
};

constexpr std::size_t mib = 1 << 20;

DIPCALC_E2E_PRINTS_NAME(Flood)

const Flood floods[] = {
    // Refused as soon as its line is longer than an entry.
    {"Paste50MiB", "\x1b[200~" + std::string(50 * mib, '7') + "\x1b[201~"},
    // Typed ahead: what fits the queue comes as groups the entry refuses whole.
    {"TypedAhead32MiB", std::string(32 * mib, '7')},
};

class FloodTest : public ::testing::TestWithParam<Flood> {};

TEST_P(FloodTest, StaysAtTheEntryWithBoundedMemory) {
    const Flood& flood = GetParam();
    Launch launch;
    launch.replies = Replies::emulator;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    session.type(flood.bytes);
    ASSERT_TRUE(session.wait_quiet());
    ASSERT_FALSE(session.ended());
    EXPECT_TRUE(session.screen_contains(first_prompt));
    EXPECT_FALSE(session.screen_contains("? 7")) << "nothing of it is typed";
    EXPECT_NE(session.terminal_output().find('\a'), std::string::npos) << "what is refused beeps";
    const long peak = peak_resident_kib(session.pid());
    if (memory_is_measured) {
        EXPECT_LT(peak, memory_bound_kib) << "VmHWM in KiB";
    }
    // The entry still works: erased (nothing to show: it is empty), then typed anew.
    type_silent_key(session, "\x15");
    type_keys(session, {"50\r"});
    EXPECT_TRUE(session.screen_contains("(LESS THAN 1/2 WAVE)    ? 50"));
    EXPECT_TRUE(session.screen_contains("B = "));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, FloodTest, ::testing::ValuesIn(floods),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
