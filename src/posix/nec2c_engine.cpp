#include "posix/nec2c_engine.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "posix/child_attributes.h"

extern char** environ;

namespace dipcalc {

namespace {

// A 161-segment run takes milliseconds, one over ground a few dozen: a run
// still going after this is not going to finish.
constexpr int run_limit_ms = 20000;
constexpr std::size_t most_stderr_bytes = 4096;
// How often the caller's hook is asked while nec2c runs.
constexpr int hook_interval_ms = 10;

long long now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The private folder and the deck and output in it, removed when it goes.
class RunFolder {
public:
    RunFolder() {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/dipcalc-nec2c-XXXXXX";
        if (::mkdtemp(path_.data()) == nullptr) path_.clear();
    }
    ~RunFolder() {
        if (path_.empty()) return;
        ::unlink(deck().c_str());
        ::unlink(output().c_str());
        ::rmdir(path_.c_str());
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    bool made() const { return !path_.empty(); }
    std::string deck() const { return path_ + "/deck.nec"; }
    std::string output() const { return path_ + "/output.txt"; }

private:
    std::string path_;
};

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The child: killed and reaped unless it was seen to end.
class Child {
public:
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        reap(0);
    }
    pid_t pid_ = -1;
    // Waits for the child's end (options 0) or looks (WNOHANG); true once reaped.
    bool reap(int options) {
        pid_t done;
        do {
            done = ::waitpid(pid_, &status_, options);
        } while (done < 0 && errno == EINTR);
        if (done == 0) return false;
        if (done < 0) status_ = -1;
        pid_ = -1;
        return true;
    }
    bool exited_well() const { return status_ != -1 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
    int killed_by() const { return status_ != -1 && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

private:
    int status_ = -1;
};

bool write_file(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The output file's text, or false when it is longer than nec2c writes.
bool read_file(const std::string& path, std::string& text) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        if (text.size() + static_cast<std::size_t>(n) > most_nec_output_bytes) return false;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// A descriptor that becomes readable when the process ends (Linux 5.3 and
// later), or -1: then its end is looked for at the hook's tick.
int descriptor_of_process(pid_t pid) {
#if defined(__linux__) && defined(SYS_pidfd_open)
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// nec2c -i DECK -o OUTPUT, its input empty, its standard output and error
// into `errors`; every signal at its default action, none blocked.
int spawn_nec2c(const std::string& program, const RunFolder& folder, int errors, pid_t* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    // In the program's own session and group: a hang-up or a break at the
    // shell ends it with the program.
    const ChildAttributes attributes;
    std::string deck = folder.deck();
    std::string output = folder.output();
    char input_option[] = "-i";
    char output_option[] = "-o";
    char* argv[] = {const_cast<char*>(program.c_str()), input_option, deck.data(), output_option, output.data(),
                    nullptr};
    const int result = posix_spawnp(pid, program.c_str(), &actions, attributes.get(), argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// The first line nec2c wrote on its standard error, for the reply.
std::string first_line(const std::string& text) {
    const std::size_t end = text.find('\n');
    return text.substr(0, std::min(end, std::size_t{160}));
}

}  // namespace

std::string missing_nec2c_text() {
    return "nec2c, the NEC-2 engine, is not installed: install the Debian package nec2c (apt install nec2c)";
}

Nec2cEngine::Nec2cEngine(int budget_ms, KeepGoing keep_going, std::string program)
    : deadline_ms_(now_ms() + budget_ms), keep_going_(std::move(keep_going)), program_(std::move(program)) {}

NecReply Nec2cEngine::run(std::string_view deck) {
    using S = NecReply::Status;
    const long long deadline = std::min(deadline_ms_, now_ms() + run_limit_ms);
    if (now_ms() >= deadline) return {S::timed_out, {}};
    const RunFolder folder;
    if (!folder.made() || !write_file(folder.deck(), deck))
        return {S::failed, std::string("cannot write the deck: ") + std::strerror(errno)};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {S::failed, std::string("cannot run nec2c: ") + std::strerror(errno)};
    Descriptor reader(ends[0]);
    Descriptor writer(ends[1]);
    Child child;
    const int spawned = spawn_nec2c(program_, folder, writer.get(), &child.pid_);
    writer.reset();
    if (spawned == ENOENT) return {S::missing, missing_nec2c_text()};
    if (spawned != 0) return {S::failed, std::string("cannot run nec2c: ") + std::strerror(spawned)};

    const Descriptor ended(descriptor_of_process(child.pid_));
    std::string errors;
    bool errors_open = true;
    // Takes what nec2c wrote on its standard error, waiting at most `wait_ms`.
    const auto take_errors = [&](int wait_ms) {
        pollfd watched{reader.get(), POLLIN, 0};
        if (!errors_open || ::poll(&watched, 1, wait_ms) <= 0) return false;
        char buffer[1024];
        const ssize_t n = ::read(reader.get(), buffer, sizeof buffer);
        if (n > 0 && errors.size() < most_stderr_bytes) errors.append(buffer, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) errors_open = false;
        return n > 0;
    };
    while (!child.reap(WNOHANG)) {
        const long long left = deadline - now_ms();
        if (left <= 0) return {S::timed_out, {}};
        if (keep_going_ && !keep_going_()) return {S::interrupted, {}};
        const int wait = static_cast<int>(std::min<long long>(left, keep_going_ ? hook_interval_ms : left));
        // Once nec2c closed its output only its end is awaited.
        if (errors_open) {
            take_errors(wait);
        } else if (ended.get() >= 0) {
            pollfd watched{ended.get(), POLLIN, 0};
            ::poll(&watched, 1, wait);
        } else {
            ::poll(nullptr, 0, std::min(wait, hook_interval_ms));
        }
    }
    // What it wrote just before it ended.
    while (take_errors(0)) {
    }
    std::string output;
    if (!read_file(folder.output(), output)) return {S::failed, oversized_nec_output_text};
    if (child.exited_well() && !output.empty()) return {S::ok, std::move(output)};
    if (!output.empty()) return {S::failed, std::move(output)};
    if (const int signal = child.killed_by()) return {S::failed, "nec2c was killed by signal " + std::to_string(signal)};
    return {S::failed, errors.empty() ? std::string("nec2c failed") : first_line(errors)};
}

}  // namespace dipcalc
