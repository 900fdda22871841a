// A scripted full pass in transcript mode, as scripts use the calculator
// (`printf ... | dipcalc > file`), against `cat` copying the same transcript
// from a pipe to a file: the cost of starting a process is the limit. Runs
// of the two alternate, so a change in the machine's load falls on both.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pty_bench.h"

extern char** environ;

namespace {

using namespace dipcalc::bench;

constexpr int runs = 300;

// Every screen: the dipole screen, the coil screen, the wire table from the
// coil menu and from "#", the dipole screen again from the coil menu, the
// wire table from the main menu, and the closing screen.
const std::string script =
    "50\n10\n0.0641\n7.15\n2\n"
    "18\n2\n20\n2\n\n"
    "#\n\n"
    "18\n2\n20\n3\n"
    "50\n10\n0.0641\n7.15\n3\n\n"
    "18\n2\n20\n4\n";

// Runs the program with `input` on a pipe and standard output to `output`;
// the wall-clock time from the start to its end, in microseconds.
double timed_run(const char* program, const std::string& input, const char* output, const char* arg = nullptr) {
    int in[2];
    if (pipe(in) < 0) fail("pipe");
    // The whole input fits the pipe, so it is written before the start.
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) fail("write the input");
    close(in[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[0]);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(arg), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) fail(std::string("spawn ") + program);
    int status = 0;
    waitpid(pid, &status, 0);
    const double us = micros_since(start);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(std::string(program) + " failed");
    return us;
}

std::string contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main() {
    try {
        char out_path[] = "/tmp/dipcalc-bench-XXXXXX";
        const int fd = mkstemp(out_path);
        if (fd < 0) fail("mkstemp");
        close(fd);
        timed_run(DIPCALC_BINARY, script, out_path);
        const std::string transcript = contents(out_path);
        if (transcript.find("PROGRAM COMPLETED") == std::string::npos)
            throw std::runtime_error("the scripted pass did not reach the closing screen");
        if (transcript.size() >= 65536) throw std::runtime_error("the transcript does not fit a pipe");

        std::vector<double> calculator;
        std::vector<double> copy;
        std::vector<double> start_only;
        for (int i = 0; i < runs; ++i) {
            calculator.push_back(timed_run(DIPCALC_BINARY, script, out_path));
            copy.push_back(timed_run("/bin/cat", transcript, out_path));
            start_only.push_back(timed_run(DIPCALC_BINARY, "", out_path, "--version"));
        }
        unlink(out_path);
        const double ratio = percentile(calculator, 50) / percentile(copy, 50);
        std::printf("scripted full pass in transcript mode (%zu bytes in, %zu bytes out), %d runs each:\n",
                    script.size(), transcript.size(), runs);
        std::printf("  %-40s median %7.0f us   p90 %7.0f us\n", "dipcalc < script > file:", percentile(calculator, 50),
                    percentile(calculator, 90));
        std::printf("  %-40s median %7.0f us   p90 %7.0f us\n", "cat < transcript > file (the limit):",
                    percentile(copy, 50), percentile(copy, 90));
        std::printf("  %-40s median %7.0f us   p90 %7.0f us\n", "dipcalc --version (start and end only):",
                    percentile(start_only, 50), percentile(start_only, 90));
        std::printf("  ratio: median %.2fx (goal: within 1.5x): %s\n", ratio, verdict(ratio <= 1.5));
        std::printf("  where the time goes: starting and ending dipcalc %.2fx cat's whole run; the pass itself %.0f us\n",
                    percentile(start_only, 50) / percentile(copy, 50),
                    percentile(calculator, 50) - percentile(start_only, 50));
    } catch (const std::exception& e) {
        std::printf("transcript pass: could not be measured: %s\n", e.what());
        return 1;
    }
    return 0;
}
