// Printer echo in the page: while Ctrl+PrtSc has it on, every character the
// console writes gathers in one print job, as the printer echo hands it over
// (a line end as CR LF, as a printer gets it). When the echo is switched off,
// or the program ends, the page offers the job as a text file to save; it
// prints nothing by itself. A job that holds no text is not offered. The
// page's memory is fixed, so a job has a bound: what goes past it is a
// printer that takes no more ("Device fault"), the job offered as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/output/printer_echo.h"

namespace dipcalc {

// The page's printer: a job gathers its text and is offered when it closes.
class PagePrinterPort final : public PrinterPort {
public:
    // Some ten thousand lines, a sixteenth of the page's memory.
    static constexpr std::size_t job_capacity = 1 << 20;

    bool open_job() override;
    std::optional<ErrorNumber> write(std::string_view bytes) noexcept override;
    void close_job() noexcept override;
    bool a_program_failed() override { return false; }  // no program runs

    const std::string& text() const { return text_; }

private:
    std::string text_;  // UTF-8
};

using PrintJob = PrinterEchoOn<PagePrinterPort>;

}  // namespace dipcalc
