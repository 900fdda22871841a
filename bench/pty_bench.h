// What the terminal benchmarks share: a program started on a pseudo-terminal
// of a chosen size, keys written to it and its output read back with the
// time it came, the text of that output without its control sequences, the
// figures the kernel keeps on a process (/proc), and percentiles. Header
// only: each bench/*.cpp is one program.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dipcalc::bench {

using Clock = std::chrono::steady_clock;

inline double micros_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

[[noreturn]] inline void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The program on a terminal like the one a user has: xterm-256color, UTF-8,
// answering the device-attributes query (no kitty keyboard protocol).
class PtyProgram {
public:
    PtyProgram(const std::string& program, const std::vector<std::string>& args, int rows, int cols,
               const std::vector<std::string>& extra_environment = {}) {
        std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin",
                                        "HOME=/tmp"};
        for (const std::string& entry : extra_environment) {  // a name given again replaces the default
            const std::string name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            env.push_back(entry);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) fail("forkpty");
        if (pid_ == 0) {
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyProgram() {
        if (!status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& output() const { return output_; }

    void type(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
            else if (n < 0 && errno == EAGAIN) read_some(1);
            else if (n < 0 && errno != EINTR) fail("write to the terminal");
        }
    }

    // Reads what comes within `timeout_ms`; the number of bytes read.
    std::size_t read_some(int timeout_ms) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, timeout_ms) <= 0 || (fd.revents & POLLIN) == 0) return 0;
        char buffer[16384];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return 0;
        const std::string_view got(buffer, static_cast<size_t>(n));
        output_.append(got);
        if (got.find("\x1b[c") != std::string_view::npos) type("\x1b[?62;22c");
        return static_cast<std::size_t>(n);
    }

    // Until no byte came for `quiet_ms` (or `limit_ms` passed).
    void wait_quiet(int quiet_ms, int limit_ms = 5000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(limit_ms);
        while (Clock::now() < deadline && read_some(quiet_ms) > 0) {
        }
    }

    void resize(int rows, int cols) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        ioctl(master_, TIOCSWINSZ, &size);
        kill(pid_, SIGWINCH);
    }

    // The exit status once the program has ended, reading its output meanwhile.
    std::optional<int> wait_exit(int limit_ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(limit_ms);
        while (!status_ && Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
            else read_some(10);
        }
        if (status_) wait_quiet(50, 500);
        return status_;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string output_;
};

// The printed text of terminal output: escape sequences and control bytes
// left out.
inline std::string text_of(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            for (i += 2; i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E); ++i) {
            }
        } else if (b == 0x1B) {
            ++i;
        } else if (b >= 0x20) {
            text += static_cast<char>(b);
        }
    }
    return text;
}

// Where the output stops drawing and only gives the terminal back: the
// control sequences after the last printed character.
inline std::size_t end_of_drawing(std::string_view bytes) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            for (i += 2; i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E); ++i) {
            }
        } else if (b >= 0x20) {
            end = i + 1;
        }
    }
    return end;
}

struct ProcessFigures {
    long voluntary_switches = 0;
    long nonvoluntary_switches = 0;
    long cpu_ticks = 0;            // utime + stime, in clock ticks
    long long cpu_nanoseconds = 0; // time on a CPU, from schedstat
    long timeslices = 0;           // times it was run, from schedstat
    long rss_kib = 0;
    long peak_rss_kib = 0;
};

inline ProcessFigures process_figures(pid_t pid) {
    ProcessFigures f;
    const std::string dir = "/proc/" + std::to_string(pid) + "/";
    std::ifstream status(dir + "status");
    for (std::string line; std::getline(status, line);) {
        auto value = [&](const char* key) { return std::atol(line.c_str() + std::strlen(key)); };
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) f.voluntary_switches = value("voluntary_ctxt_switches:");
        if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            f.nonvoluntary_switches = value("nonvoluntary_ctxt_switches:");
        if (line.rfind("VmRSS:", 0) == 0) f.rss_kib = value("VmRSS:");
        if (line.rfind("VmHWM:", 0) == 0) f.peak_rss_kib = value("VmHWM:");
    }
    std::ifstream stat(dir + "stat");
    std::string line;
    std::getline(stat, line);
    if (const auto close = line.rfind(')'); close != std::string::npos) {
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15) f.cpu_ticks += std::atol(field.c_str());
    }
    std::ifstream schedstat(dir + "schedstat");
    long long waiting = 0;
    schedstat >> f.cpu_nanoseconds >> waiting >> f.timeslices;
    return f;
}

// The p-th percentile (0 to 100) by the nearest rank.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

// "met" or "MISSED", for a figure against its goal.
inline const char* verdict(bool met) { return met ? "goal met" : "GOAL MISSED"; }

}  // namespace dipcalc::bench
