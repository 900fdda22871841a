// The printer echo of the POSIX host: `lp` started without a shell and fed
// through a pipe, one job from switching on to switching off (or the end).
// Its output is discarded, its exit status is the verdict, seen when SIGCHLD
// brings the check; at the end of the program a printer still running is
// left to finish its job. A printer that takes nothing for a while is a
// device timeout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "posix/system_calls.h"
#include "terminal/output/printer_echo.h"

namespace dipcalc {

class LpPrinterPort final : public PrinterPort {
public:
    // `program` is looked up on PATH.
    explicit LpPrinterPort(SystemCalls& sys, std::string program = "lp") : sys_(sys), program_(std::move(program)) {}

    bool open_job() override;
    std::optional<ErrorNumber> write(std::string_view bytes) noexcept override;
    void close_job() noexcept override;
    bool a_program_failed() override;

private:
    SystemCalls& sys_;
    std::string program_;
    int pipe_ = -1;
    std::vector<int> children_;  // printer programs not yet seen to end: this job's and earlier ones
};

using LpPrinterEcho = PrinterEchoOn<LpPrinterPort>;

}  // namespace dipcalc
