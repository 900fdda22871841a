/*
 * Runs the check command from start to exit status: arguments are read, the engine runs as a child
 * process, then the results go to a file and the standard streams. Windows calls the control
 * handler on a thread of its own, so a break travels through two globals: the event wakes the wait
 * on the child, and the flag outlives the event and decides the status. Recording must begin
 * before the engine runs, and it ends before results are written, so a break during the writing
 * has its default effect again.
 */
#include "windows/check_in_console.h"

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "terminal/check_command.h"
#include "terminal/command_line.h"
#include "windows/nec_child_process.h"

namespace dipcalc {

namespace {

constexpr int status_break = 130;
// The whole check, over ground too, takes about a second: this bounds a stalled engine.
constexpr DWORD check_bound_ms = 60000;

// Null outside a recording, or when the event could not be created; the wait then watches the
// child alone.
HANDLE break_event = nullptr;
std::atomic<bool> broke{false};

BOOL WINAPI on_control(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;  // the window closed: Windows ends us
    broke = true;
    SetEvent(break_event);
    return TRUE;
}

// The child, or a break from the console.
class BreakWatch final : public ChildWatch {
public:
    // If both handles are signalled, the lowest index is reported, so a finished child counts as
    // exited; the flag still turns the check into a break. A failed wait falls into timed_out.
    End wait_for_child(HANDLE process, DWORD timeout_ms) override {
        const HANDLE handles[2] = {process, break_event};
        const DWORD seen = WaitForMultipleObjects(break_event ? 2 : 1, handles, FALSE, timeout_ms);
        if (seen == WAIT_OBJECT_0) return End::exited;
        return seen == WAIT_OBJECT_0 + 1 ? End::interrupted : End::timed_out;
    }
};

// Callers clear errno first, so a stale error from earlier work is not reported; a zero errno
// gives the fallback text.
std::string reason() {
    const char* why = errno ? std::strerror(errno) : nullptr;
    return why && *why ? why : "write failed";
}

bool put(const std::string& text, std::FILE* to) {
    return std::fwrite(text.data(), 1, text.size(), to) == text.size() && std::fflush(to) == 0;
}

// The plot into its file, the rest on the standard streams.
class StreamResults final : public CheckOutput {
public:
    std::string write_file(const std::string& path, const std::string& bytes) override {
        errno = 0;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return reason();
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // Taken before fclose, which may change errno.
        const std::string why = written ? std::string() : reason();
        // Buffered bytes may reach the disk only at the close, so its failure counts too, unless
        // an earlier write error is already being reported.
        if (std::fclose(file) != 0 && written) return reason();
        return why;
    }
    std::string write_out(const std::string& text) override {
        errno = 0;
        return put(text, stdout) ? std::string() : reason();
    }
    void write_err(const std::string& text) override { put(text, stderr); }
};

// The break event and the handler that sets it, both gone at every way out.
class BreakRecording {
public:
    BreakRecording() {
        // Manual reset: once set, the event stays signalled for every later wait as well.
        break_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetConsoleCtrlHandler(on_control, TRUE);
    }
    BreakRecording(const BreakRecording&) = delete;
    BreakRecording& operator=(const BreakRecording&) = delete;
    ~BreakRecording() { end(); }
    void end() {
        if (ended_) return;
        ended_ = true;
        SetConsoleCtrlHandler(on_control, FALSE);
        const HANDLE event = break_event;
        break_event = nullptr;
        if (event) CloseHandle(event);
    }

private:
    bool ended_ = false;
};

}  // namespace

int check_in_console(int argc, const char* const* argv) {
    const std::optional<CheckArguments> args = read_check_arguments(argc, argv);
    if (!args) {
        std::fputs(check_usage_text, stderr);
        return 2;
    }
    BreakRecording recording;
    BreakWatch watch;
    NecChildProcess engine(engine_beside_program(), watch);
    engine.limit_runs_to(check_bound_ms);
    CheckCommandResult result = run_check_command(*args, engine);
    recording.end();
    if (broke) {
        std::fputs("dipcalc: check broken off\n", stderr);
        return status_break;
    }
    StreamResults output;
    return write_check_results(*args, std::move(result), output);
}

}  // namespace dipcalc
