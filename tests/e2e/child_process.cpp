/*
 * Starts a program in a session of its own on descriptors the caller supplies, then reports how it
 * ended. The caller fills a setup, spawn_child forks, and the child rewires its streams and
 * signals before execve replaces it. From then on the parent holds nothing but the pid:
 * reap_if_ended polls it, while kill_and_reap ends it by force. The two /proc readers watch
 * processes that waitpid does not report on here, such as a grandchild or one stopped by job
 * control.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace dipcalc::e2e {

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
    switch (status.kind) {
    case ExitStatus::Kind::exited: return out << "exit status " << status.value;
    case ExitStatus::Kind::signalled:
        return out << "killed by signal " << status.value << " (" << strsignal(status.value) << ")";
    case ExitStatus::Kind::still_running: return out << "still running (did not end in time)";
    }
    return out;
}

std::vector<std::string> session_environment(bool truecolor, const std::vector<std::string>& extra) {
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin",
                                    "HOME=/tmp"};
    if (truecolor) env.push_back("COLORTERM=truecolor");
    for (const std::string& entry : extra) {
        // The name keeps its '=', so an extra "TERM=dumb" replaces "TERM=xterm-256color" but would
        // leave "TERMINFO=..." alone.
        std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        env.push_back(entry);
    }
    return env;
}

namespace {

// Runs between fork and execve and never returns. setsid comes first because only a session leader
// without a terminal can acquire one through TIOCSCTTY.
[[noreturn]] void become_child(const ChildSetup& setup, char* const argv[], char* const envp[]) {
    setsid();
    if (setup.controlling_terminal >= 0) ioctl(setup.controlling_terminal, TIOCSCTTY, 0);
    // Move the streams above the ones they replace first, so that dup2 onto
    // 0, 1, 2 never closes a source still needed.
    int in = fcntl(setup.stdin_fd, F_DUPFD, 10);
    int out = fcntl(setup.stdout_fd, F_DUPFD, 10);
    int err = fcntl(setup.stderr_fd, F_DUPFD, 10);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    // Drops the duplicates made above and whatever else was inherited; a stray copy of a pipe or
    // pty end could keep the other side from seeing end of file.
    close_range(3, ~0U, 0);

    // Fatal signals are part of the tests: no core files.
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);

    // A blocked mask and ignored signals survive execve, and spawn_child has set SIGPIPE to
    // ignored, so both are reset here.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGCHLD}) {
        signal(sig, SIG_DFL);
    }
    execve(setup.program.c_str(), argv, envp);
    // Reached only if execve failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
}

}  // namespace

pid_t spawn_child(const ChildSetup& setup) {
    // A program that stops reading its input must not kill the tests.
    signal(SIGPIPE, SIG_IGN);
    // Everything the child needs is built before fork: after it, only
    // async-signal-safe calls.
    std::vector<char*> argv;
    // The arrays point into the strings of `setup` rather than copying them.
    argv.push_back(const_cast<char*>(setup.program.c_str()));
    for (const std::string& a : setup.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : setup.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) become_child(setup, argv.data(), envp.data());
    return pid;
}

std::optional<ExitStatus> reap_if_ended(pid_t pid) {
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    // waitpid gives 0 while the child runs and -1 on error; both yield nullopt. A successful call
    // consumes the status, so the caller must keep it.
    if (got != pid) return std::nullopt;
    if (WIFEXITED(status)) return ExitStatus::exited(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return ExitStatus::signalled(WTERMSIG(status));
    return std::nullopt;
}

void kill_and_reap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

pid_t child_of(pid_t parent) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    // Stays -1 when the list is empty or cannot be opened, since the extraction then stores
    // nothing.
    pid_t child = -1;
    in >> child;
    return child;
}

bool wait_until_stopped(pid_t pid, Millis limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < give_up) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string pid_field, name, state;
        in >> pid_field >> name >> state;  // the name has no blank: it is the program's
        if (state == "T") return true;
        std::this_thread::sleep_for(Millis{5});
    }
    return false;
}

void make_nonblocking(int fd) {
    // The existing flags are read first so that F_SETFL keeps them.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        throw std::runtime_error(std::string("fcntl O_NONBLOCK: ") + std::strerror(errno));
    }
}

}  // namespace dipcalc::e2e
