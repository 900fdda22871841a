#include "windows/check_in_console.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "terminal/check_command.h"
#include "terminal/command_line.h"
#include "windows/nec_child_process.h"

namespace dipcalc {

namespace {

constexpr int status_break = 130;
// The whole check, over ground too, takes about a second: this bounds a stalled engine.
constexpr DWORD check_bound_ms = 60000;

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
    End wait_for_child(HANDLE process, DWORD timeout_ms) override {
        const HANDLE handles[2] = {process, break_event};
        const DWORD seen = WaitForMultipleObjects(break_event ? 2 : 1, handles, FALSE, timeout_ms);
        if (seen == WAIT_OBJECT_0) return End::exited;
        return seen == WAIT_OBJECT_0 + 1 ? End::interrupted : End::timed_out;
    }
};

bool put(const std::string& text, std::FILE* to) {
    return text.empty() || (std::fwrite(text.data(), 1, text.size(), to) == text.size() && std::fflush(to) == 0);
}

bool write_svg(const std::string& path, const std::string& svg) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int check_in_console(int argc, const char* const* argv) {
    const std::optional<CheckArguments> args = read_check_arguments(argc, argv);
    if (!args) {
        std::fputs(check_usage_text, stderr);
        return 2;
    }
    break_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(on_control, TRUE);
    BreakWatch watch;
    NecChildProcess engine(engine_beside_program(), watch);
    engine.limit_runs_to(check_bound_ms);
    const CheckCommandResult result = run_check_command(*args, engine);
    SetConsoleCtrlHandler(on_control, FALSE);
    if (broke) {
        std::fputs("dipcalc: check broken off\n", stderr);
        return status_break;
    }
    if (result.svg && args->svg_file && !write_svg(*args->svg_file, *result.svg)) {
        std::fprintf(stderr, "dipcalc: cannot write %s\n", args->svg_file->c_str());
        return 1;
    }
    if (!put(result.out, stdout) || !put(result.err, stderr)) return 1;
    return result.status;
}

}  // namespace dipcalc
