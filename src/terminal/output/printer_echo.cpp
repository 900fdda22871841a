#include "terminal/output/printer_echo.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "console/cp437.h"
#include "terminal/os/system_calls.h"

extern char** environ;

namespace dipcalc {

bool PrinterEcho::start() {
    if (on()) return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // lp reports its job number on standard output: it must not reach the screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {program_.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (spawned != 0) {
        close(fds[1]);
        return false;
    }
    pipe_ = fds[1];
    child_ = child;
    failure_.reset();
    after_cr_ = false;
    return true;
}

void PrinterEcho::send() {
    if (!on() || pending_.empty()) return;
    const IoResult r = write_all(os_calls(), pipe_, pending_);
    pending_.clear();
    if (r.status != IoStatus::ok && !failure_)
        failure_ = r.error == EPIPE ? ErrorNumber::device_fault : ErrorNumber::device_io_error;
}

void PrinterEcho::on_char(std::uint8_t ch) {
    if (!on()) return;
    append_cp437_utf8(pending_, ch);
}

void PrinterEcho::on_line_end() {
    if (!on()) return;
    pending_ += "\r\n";
    send();
}

void PrinterEcho::write_plain(std::string_view text) {
    if (!on()) return;
    for (const char c : text) {
        const bool lf_of_crlf = after_cr_ && c == '\n';
        after_cr_ = c == '\r';
        if (lf_of_crlf) continue;
        if (c == '\r' || c == '\n') {
            pending_ += "\r\n";
        } else {
            append_cp437_utf8(pending_, static_cast<std::uint8_t>(c));
        }
    }
    send();
}

bool PrinterEcho::reap(bool wait) {
    if (child_ < 0) return true;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(child_, &status, wait ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) return true;  // still running
    child_ = -1;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<ErrorNumber> PrinterEcho::failure() {
    send();
    if (!failure_ && child_ >= 0 && !reap(false)) failure_ = ErrorNumber::device_fault;
    return failure_;
}

bool PrinterEcho::stop() {
    if (!on()) return !failure_;
    send();
    close(pipe_);
    pipe_ = -1;
    const bool exited_well = reap(true);
    return exited_well && !failure_;
}

void PrinterEcho::stop_quietly() noexcept {
    if (!on()) return;
    send();
    close(pipe_);
    pipe_ = -1;
    // A printer program that hangs must not keep the program from ending.
    for (int i = 0; i < 200 && child_ >= 0; ++i) {
        reap(false);
        timespec pause{0, 10 * 1000000L};
        if (child_ >= 0) nanosleep(&pause, nullptr);
    }
}

}  // namespace dipcalc
