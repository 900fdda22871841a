// Starting the program under test as a child process with chosen standard
// streams and a clean environment, and collecting how it ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dipcalc::e2e {

using Millis = std::chrono::milliseconds;

struct ExitStatus {
    enum class Kind { exited, signalled, still_running } kind = Kind::still_running;
    int value = 0;  // the exit code, or the signal number

    static ExitStatus exited(int code) { return {Kind::exited, code}; }
    static ExitStatus signalled(int sig) { return {Kind::signalled, sig}; }
    bool operator==(const ExitStatus&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// The environment of a terminal session: TERM=xterm-256color, LANG=C.UTF-8,
// a plain PATH, COLORTERM=truecolor only when asked, then the extra entries
// (an extra entry replaces one of the same name).
std::vector<std::string> session_environment(bool truecolor, const std::vector<std::string>& extra = {});

struct ChildSetup {
    std::string program;
    std::vector<std::string> args;  // after the program name
    std::vector<std::string> environment;
    int stdin_fd = -1;
    int stdout_fd = -1;
    int stderr_fd = -1;
    int controlling_terminal = -1;  // a pty slave to make the child's terminal, or -1 for none
};

// Forks and execs; the child starts a session of its own. Exit code 127
// means the program could not be started.
pid_t spawn_child(const ChildSetup& setup);

// The ending if the child has ended, without waiting.
std::optional<ExitStatus> reap_if_ended(pid_t pid);
// Kills the child (SIGKILL) and reaps it.
void kill_and_reap(pid_t pid);

// The only child of a process, -1 while it has none.
pid_t child_of(pid_t parent);
// Whether the process has stopped (job control), within `limit`.
bool wait_until_stopped(pid_t pid, Millis limit = Millis{5000});

// Sets O_NONBLOCK; throws on failure.
void make_nonblocking(int fd);

}  // namespace dipcalc::e2e
