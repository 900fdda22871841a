// What the calculator costs while it waits for a key: wake-ups (context
// switches, from /proc/PID/status), CPU time (utime + stime from
// /proc/PID/stat, and the nanoseconds of /proc/PID/schedstat) over 5 s, and
// resident memory (VmRSS). Each way of waiting is its own process, all
// measured over the same 5 s: at an entry, at a menu, paused by the Pause
// key, at the key wait after a run-time error report, and behind the notice
// of a window too small. The limit is no wake-up and no CPU time at all;
// the raw-mode echo program of the latency benchmark is shown beside it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pty_bench.h"

namespace {

using namespace dipcalc::bench;

constexpr int watch_seconds = 5;
constexpr long memory_goal_kib = 4096;

struct Waiting {
    const char* name;
    std::unique_ptr<PtyProgram> program;
    ProcessFigures before;
    std::size_t output_before = 0;
};

// Whether the paused program really was paused: the first key resumes it
// and is not typed, the second is.
bool was_paused(PtyProgram& p) {
    const std::size_t before = p.output().size();
    p.type("7");
    p.wait_quiet(150);
    p.type("8");
    p.wait_quiet(150);
    const std::string typed = text_of(std::string_view(p.output()).substr(before));
    return typed.find('7') == std::string::npos && typed.find('8') != std::string::npos;
}

void enter(PtyProgram& p, const std::vector<std::string>& keys) {
    p.wait_quiet(300);
    for (const std::string& k : keys) {
        p.type(k);
        p.wait_quiet(150);
    }
}

std::string sibling(const char* name) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) fail("readlink /proc/self/exe");
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + name;
}

}  // namespace

int main() {
    try {
        const std::vector<std::string> typical = {"50\r", "10\r", "0.0641\r", "7.15\r"};
        std::vector<Waiting> waits;
        auto start = [&](const char* name, const std::string& program, const std::vector<std::string>& args) {
            waits.push_back({name, std::make_unique<PtyProgram>(program, args, 25, 80), {}, 0});
            return waits.back().program.get();
        };
        enter(*start("at an entry", DIPCALC_BINARY, {}), {});
        enter(*start("at the main menu", DIPCALC_BINARY, {}), typical);
        // Ctrl+Num Lock, as a terminal with the kitty keyboard protocol sends it.
        enter(*start("paused (Pause key)", DIPCALC_BINARY, {}), {"\x1b[57360;5u"});
        std::vector<std::string> to_report = typical;
        to_report.push_back("256\r");  // Illegal function call, then "Hit any key"
        enter(*start("at the key wait after a report", DIPCALC_BINARY, {}), to_report);
        PtyProgram* small = start("behind the too-small notice", DIPCALC_BINARY, {});
        enter(*small, {});
        small->resize(20, 60);
        small->wait_quiet(300);
        enter(*start("raw-mode echo program (reference)", sibling("bench_key_echo_latency"), {"--echo-reference"}),
              {});

        for (Waiting& w : waits) {
            w.before = process_figures(w.program->pid());
            w.output_before = w.program->output().size();
        }
        const auto until = Clock::now() + std::chrono::seconds(watch_seconds);
        while (Clock::now() < until) {
            for (Waiting& w : waits) w.program->read_some(0);  // anything written is counted
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }

        std::printf("while waiting for a key, over %d s (limit: no wake-up, no CPU time; memory goal %ld KiB):\n",
                    watch_seconds, memory_goal_kib);
        std::printf("  %-36s %9s %9s %9s %9s %9s %9s\n", "", "wake-ups", "CPU ticks", "CPU us", "bytes out",
                    "VmRSS KiB", "peak KiB");
        bool met = true;
        for (Waiting& w : waits) {
            const ProcessFigures after = process_figures(w.program->pid());
            const long wakeups = after.voluntary_switches + after.nonvoluntary_switches -
                                 w.before.voluntary_switches - w.before.nonvoluntary_switches;
            const long ticks = after.cpu_ticks - w.before.cpu_ticks;
            const long long cpu_us = (after.cpu_nanoseconds - w.before.cpu_nanoseconds) / 1000;
            const std::size_t bytes = w.program->output().size() - w.output_before;
            const bool is_reference = std::string(w.name).find("reference") != std::string::npos;
            if (!is_reference) met = met && wakeups == 0 && ticks == 0 && after.rss_kib < memory_goal_kib;
            std::printf("  %-36s %9ld %9ld %9lld %9zu %9ld %9ld\n", w.name, wakeups, ticks, cpu_us, bytes,
                        after.rss_kib, after.peak_rss_kib);
        }
        long largest = 0;
        for (Waiting& w : waits)
            if (std::string(w.name).find("reference") == std::string::npos)
                largest = std::max(largest, process_figures(w.program->pid()).rss_kib);
        std::printf("  largest VmRSS of dipcalc %ld KiB, %.2fx the goal of %ld KiB\n", largest,
                    static_cast<double>(largest) / memory_goal_kib, memory_goal_kib);
        const bool states_reached = was_paused(*waits[2].program) &&
                                    waits[3].program->output().find("Hit any key") != std::string::npos;
        if (!states_reached) std::printf("  (the pause or the key wait was not reached: those rows do not count)\n");
        std::printf("  dipcalc (goal: 0 wake-ups, 0 CPU ticks, VmRSS under %ld KiB): %s\n", memory_goal_kib,
                    verdict(met));
    } catch (const std::exception& e) {
        std::printf("idle wait: could not be measured: %s\n", e.what());
        return 1;
    }
    return 0;
}
