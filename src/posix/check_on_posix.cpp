#include "posix/check_on_posix.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <iterator>
#include <string>

#include "posix/nec2c_engine.h"
#include "terminal/check_command.h"

namespace dipcalc {

namespace {

// A check of any entry takes about a second over ground; this bounds a
// stalled engine.
constexpr int check_budget_ms = 60000;

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile std::sig_atomic_t ending_signal = 0;

extern "C" void record_ending_signal(int signal) { ending_signal = signal; }

// Records the signals that end a check while it runs, and ends as the
// first of them once the engine's child and folder are gone. One ignored at
// start stays ignored. The report is written after the signals have their
// actions back: a break then ends the program at once, even in a write
// that waits.
class EndingSignals {
public:
    EndingSignals() {
        for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
            struct sigaction action {};
            action.sa_handler = record_ending_signal;
            sigemptyset(&action.sa_mask);
            sigaction(ending_signals[i], nullptr, &before_[i]);
            if (before_[i].sa_handler != SIG_IGN) sigaction(ending_signals[i], &action, nullptr);
        }
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
    // The actions are back however the check ends, by an exception too.
    ~EndingSignals() { restore(); }
    void end_recording() {
        restore();
        const int signal = ending_signal;
        if (signal == 0) return;
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }

private:
    void restore() {
        if (restored_) return;
        restored_ = true;
        for (std::size_t i = 0; i < std::size(ending_signals); ++i) sigaction(ending_signals[i], &before_[i], nullptr);
    }

    struct sigaction before_[std::size(ending_signals)] {};
    bool restored_ = false;
};

bool write_all(int fd, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string reason() { return std::strerror(errno); }

// The plot into its file, the rest on the standard descriptors.
class DescriptorResults final : public CheckOutput {
public:
    std::string write_file(const std::string& path, const std::string& bytes) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) return reason();
        const bool written = write_all(fd, bytes);
        const std::string why = written ? std::string() : reason();
        if (::close(fd) != 0 && written) return reason();
        return why;
    }
    std::string write_out(const std::string& text) override {
        return write_all(STDOUT_FILENO, text) ? std::string() : reason();
    }
    void write_err(const std::string& text) override { write_all(STDERR_FILENO, text); }
};

}  // namespace

int check_with_engine(const CheckArguments& args, NecEngine& engine) {
    EndingSignals signals;
    CheckCommandResult result = run_check_command(args, engine);
    signals.end_recording();
    DescriptorResults output;
    return write_check_results(args, std::move(result), output);
}

int check_on_posix(int argc, const char* const* argv) {
    const std::optional<CheckArguments> args = read_check_arguments(argc, argv);
    if (!args) {
        write_all(STDERR_FILENO, check_usage_text);
        return 2;
    }
    Nec2cEngine engine(check_budget_ms, [] { return ending_signal == 0; });
    return check_with_engine(*args, engine);
}

}  // namespace dipcalc
