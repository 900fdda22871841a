// Standard output on Windows: the output channel with the port it writes
// through, the console (in VT mode), a pipe or a file. A failure ends the
// program as on a POSIX system: a console that is gone as a hang-up, a pipe
// without a reader as a broken pipe, anything else with "Device I/O error"
// at the running step. A write with a wait limit (the ending's) is cancelled
// when the reader has not taken it in that time: a timeout.
#pragma once

#include <windows.h>

#include "console/endings.h"
#include "terminal/output/output_channel.h"
#include "windows/console_api.h"

namespace dipcalc {

// The ending of a lost console or reader: the status as of the POSIX signal.
inline constexpr int hang_up_signal = 1;
inline constexpr int broken_pipe_signal = 13;

class HandlePort final : public OutputPort {
public:
    HandlePort(ConsoleApi& api, HANDLE handle, bool is_console, const ErrorSite& step_site)
        : api_(api), handle_(handle), is_console_(is_console), step_site_(step_site) {}

    WriteOutcome write(std::string_view bytes, int wait_limit_ms) noexcept override;
    void end_for(WriteOutcome failure) override;
    // The console window's size (not its buffer's).
    std::optional<TerminalSize> terminal_size() override;

private:
    ConsoleApi& api_;
    HANDLE handle_;
    bool is_console_;
    const ErrorSite& step_site_;
};

class ConsoleOutput final : public OutputChannel {
public:
    ConsoleOutput(ConsoleApi& api, HANDLE handle, bool is_console, const ErrorSite& step_site)
        : OutputChannel(port_), port_(api, handle, is_console, step_site) {}

private:
    HandlePort port_;
};

}  // namespace dipcalc
