// Redirected input from a pipe: a 10 MB line, then the typical pass, piped
// into the calculator, against `dd bs=1` reading the same bytes from the
// same kind of pipe (a read and a write a byte). A pipe is read a byte per
// call, as what the program does not use must stay for the next reader, so
// one call a byte is the floor; the goal is at most 0.8x of dd's time. Runs
// of the two alternate, so a change in the machine's load falls on both.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pty_bench.h"

extern char** environ;

namespace {

using namespace dipcalc::bench;

constexpr int runs = 3;
constexpr std::size_t line_bytes = 10'000'000;

// `cat file | command > /dev/null` through the shell; the wall-clock time
// in microseconds, and whether it ended with status 0.
double timed_pipeline(const std::string& command, const std::string& program, const std::string& file) {
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), program.c_str(), file.c_str(), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) fail("spawn sh");
    int status = 0;
    waitpid(pid, &status, 0);
    const double us = micros_since(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command + " failed");
    return us;
}

}  // namespace

int main() {
    try {
        char path[] = "/tmp/dipcalc-bench-input-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) fail("mkstemp");
        // The long line is refused past the line limit; the entry then
        // overflows and is asked again, and the typical pass follows.
        const std::string input = std::string(line_bytes, '1') + "\n50\n10\n0.0641\n7.15\n4\n";
        if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) fail("write the input");
        close(fd);
        std::vector<double> calculator;
        std::vector<double> dd;
        for (int i = 0; i < runs; ++i) {
            calculator.push_back(timed_pipeline("cat \"$1\" | \"$0\" > /dev/null", DIPCALC_BINARY, path));
            dd.push_back(timed_pipeline("cat \"$1\" | dd bs=1 of=/dev/null status=none", "dd", path));
        }
        unlink(path);
        const double ratio = percentile(calculator, 0) / percentile(dd, 0);
        std::printf("piped input: a %zu-byte line and the typical pass from a pipe, %d runs each, the fastest:\n",
                    line_bytes, runs);
        std::printf("  %-44s %8.0f ms\n", "cat input | dipcalc > /dev/null:", percentile(calculator, 0) / 1000);
        std::printf("  %-44s %8.0f ms\n", "cat input | dd bs=1 (two calls a byte):", percentile(dd, 0) / 1000);
        std::printf("  ratio: %.2fx (goal: at most 0.8x): %s\n", ratio, verdict(ratio <= 0.8));
    } catch (const std::exception& e) {
        std::printf("piped input: could not be measured: %s\n", e.what());
        return 1;
    }
    return 0;
}
