// Key echo latency through a pseudo-terminal: the time from a key written to
// the terminal to its echo read back, for the calculator at an entry and for
// the least a program can do, a raw-mode echo loop (this program run with
// --echo-reference). Both run at once and are measured in alternating
// blocks, so a change in the machine's load falls on both alike.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pty_bench.h"

namespace {

using namespace dipcalc::bench;

constexpr int keys_per_block = 250;
constexpr int blocks = 8;  // 2,000 keys each
constexpr int warm_up_keys = 50;

// The limit: raw mode, then every byte read is written back at once.
int echo_reference() {
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char buffer[256];
    for (ssize_t n; (n = read(STDIN_FILENO, buffer, sizeof buffer)) > 0;) {
        if (write(STDOUT_FILENO, buffer, static_cast<size_t>(n)) < 0) break;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return 0;
}

// Types a letter and waits until it shows in the printed text; then Backspace
// takes it away again (not timed), so the line never fills.
double one_key(PtyProgram& p, char key) {
    const std::size_t before = p.output().size();
    const auto start = Clock::now();
    p.type(std::string_view(&key, 1));
    while (text_of(std::string_view(p.output()).substr(before)).find(key) == std::string::npos) {
        if (p.read_some(2000) == 0) throw std::runtime_error(std::string("no echo of '") + key + "'");
    }
    const double us = micros_since(start);
    p.wait_quiet(2);
    p.type("\x7f");
    p.wait_quiet(2);
    return us;
}

void block(PtyProgram& p, int keys, std::vector<double>* times) {
    for (int i = 0; i < keys; ++i) {
        const double us = one_key(p, static_cast<char>('a' + i % 26));
        if (times != nullptr) times->push_back(us);
    }
}

void print_row(const char* name, const std::vector<double>& us) {
    std::printf("  %-34s median %7.1f us   p99 %7.1f us\n", name, percentile(us, 50), percentile(us, 99));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--echo-reference") return echo_reference();
    try {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) fail("readlink /proc/self/exe");
        self[n] = 0;

        PtyProgram reference(self, {"--echo-reference"}, 25, 80);
        PtyProgram calculator(DIPCALC_BINARY, {}, 25, 80);
        calculator.wait_quiet(300);  // the dipole screen drawn, the first entry waiting
        reference.wait_quiet(100);
        block(reference, warm_up_keys, nullptr);
        block(calculator, warm_up_keys, nullptr);

        std::vector<double> limit;
        std::vector<double> measured;
        for (int b = 0; b < blocks; ++b) {
            block(reference, keys_per_block, &limit);
            block(calculator, keys_per_block, &measured);
        }
        const double median_ratio = percentile(measured, 50) / percentile(limit, 50);
        const double p99_ratio = percentile(measured, 99) / percentile(limit, 99);
        std::printf("key echo latency through a pty, %zu keys each, key written to echo read back:\n",
                    measured.size());
        print_row("dipcalc at an entry:", measured);
        print_row("raw-mode echo program (the limit):", limit);
        std::printf("  ratio: median %.2fx, p99 %.2fx (goal: within 2x): %s\n", median_ratio, p99_ratio,
                    verdict(median_ratio <= 2.0 && p99_ratio <= 2.0));
    } catch (const std::exception& e) {
        std::printf("key echo latency: could not be measured: %s\n", e.what());
        return 1;
    }
    return 0;
}
