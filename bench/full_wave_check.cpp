// The full-wave check's time: `dipcalc check A B D F --svg FILE` (the
// whole check: the resonant coil, the formula's resonance, the 2:1 band
// and the plot's sweep) on one core (taskset -c 0), for the reference
// dipoles, the thickest tubing the thin-wire model takes, and over ground
// (low and high, short and long wires). The goal is at most 1 s for every
// entry, in free space and over ground.
// The figure is the processor time of the check and its nec2c runs (the
// machine may be shared: the wall-clock time is given beside it).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pty_bench.h"

extern char** environ;

namespace {

using namespace dipcalc::bench;

constexpr int runs = 3;

struct Case {
    const char* name;
    std::vector<std::string> entries;
    bool free_space;
};

const Case cases[] = {
    {"typical (50 10 0.0641 7.15)", {"50", "10", "0.0641", "7.15"}, true},
    {"60 15 0.08 7.2", {"60", "15", "0.08", "7.2"}, true},
    {"heavily loaded (30 12 0.05 3.6)", {"30", "12", "0.05", "3.6"}, true},
    {"a capacitor (40 0 0.1 14.2)", {"40", "0", "0.1", "14.2"}, true},
    {"long, thin (130 30 0.04 3.6)", {"130", "30", "0.04", "3.6"}, true},
    {"tubing, extended kernel (16 4 1 28.5)", {"16", "4", "1", "28.5"}, true},
    // Two of the slowest of 720 entries drawn over the bands: coils near the tips.
    {"coils near the tips (16.3 8.11 0.1019 28.5)", {"16.3", "8.11", "0.1019", "28.5"}, true},
    {"coils near the tips (64.2 31.94 0.5 7.15)", {"64.2", "31.94", "0.5", "7.15"}, true},
    {"typical, 30 ft over ground", {"50", "10", "0.0641", "7.15", "--height", "30"}, false},
    {"60 15 0.08 7.2, 30 ft over ground", {"60", "15", "0.08", "7.2", "--height", "30"}, false},
    {"heavily loaded, 3 ft over ground", {"30", "12", "0.05", "3.6", "--height", "3"}, false},
    {"long, thin, 200 ft over ground", {"130", "30", "0.04", "3.6", "--height", "200"}, false},
    {"tubing, 20 ft over ground", {"16", "4", "1", "28.5", "--height", "20"}, false},
};

struct Timed {
    double cpu_ms, wall_ms;
};

// The processor and wall-clock times of one check; throws when it fails.
Timed timed_check(const Case& c, const std::string& svg) {
    std::vector<std::string> args{"taskset", "-c", "0", DIPCALC_BINARY, "check"};
    args.insert(args.end(), c.entries.begin(), c.entries.end());
    args.insert(args.end(), {"--svg", svg});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "taskset", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) fail("spawn taskset");
    int status = 0;
    rusage used{};
    // The child's own time and that of the children it waited for: nec2c.
    wait4(pid, &status, 0, &used);
    const double wall_ms = micros_since(start) / 1000;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(std::string(c.name) + ": the check failed");
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {ms(used.ru_utime) + ms(used.ru_stime), wall_ms};
}

}  // namespace

int main() {
    try {
        char folder[] = "/tmp/dipcalc-bench-check-XXXXXX";
        if (mkdtemp(folder) == nullptr) fail("mkdtemp");
        const std::string svg = std::string(folder) + "/plot.svg";
        std::printf("full-wave check: dipcalc check A B D F --svg FILE on one core, %d runs each, the slowest:\n", runs);
        std::printf("  %-44s %8s %10s\n", "", "cpu", "wall");
        double slowest[2] = {0, 0};  // over ground, free space
        for (const Case& c : cases) {
            std::vector<double> cpu;
            std::vector<double> wall;
            for (int i = 0; i < runs; ++i) {
                const Timed t = timed_check(c, svg);
                cpu.push_back(t.cpu_ms);
                wall.push_back(t.wall_ms);
            }
            const double ms = percentile(cpu, 100);
            slowest[c.free_space] = std::max(slowest[c.free_space], ms);
            std::printf("  %-44s %5.0f ms %7.0f ms\n", c.name, ms, percentile(wall, 100));
        }
        unlink(svg.c_str());
        rmdir(folder);
        std::printf("  free space, slowest: %.0f ms (goal: at most 1000 ms): %s\n", slowest[1], verdict(slowest[1] <= 1000));
        std::printf("  over ground, slowest: %.0f ms (goal: at most 1000 ms): %s\n", slowest[0], verdict(slowest[0] <= 1000));
    } catch (const std::exception& e) {
        std::printf("full-wave check: could not be measured: %s\n", e.what());
        return 1;
    }
    return 0;
}
