// Printer echo (Ctrl+PrtSc): while it is on, every character the console
// writes also goes to the system's printer: `lp` started without a shell and
// fed through a pipe, one job from switching on to switching off (or the
// end). A line end is CR LF there. The program never waits for the printer
// program: switching off closes the job's input, and the program's end is
// seen later (SIGCHLD brings the check); at the end of the program a printer
// still running is left to finish its job. A printer that takes nothing for
// a while is a device timeout. The listener never throws: a failure is kept
// and ends the program at the next check, as a device error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/endings.h"
#include "console/text_screen.h"
#include "posix/system_calls.h"

namespace dipcalc {

class PrinterEcho final : public ScreenListener {
public:
    // `program` is looked up on PATH; its output is discarded, its exit status is the verdict.
    explicit PrinterEcho(SystemCalls& sys, std::string program = "lp") : sys_(sys), program_(std::move(program)) {}
    ~PrinterEcho() override { stop_quietly(); }
    PrinterEcho(const PrinterEcho&) = delete;
    PrinterEcho& operator=(const PrinterEcho&) = delete;

    // Starts a job; false when the printer program cannot be started.
    bool start();
    // Ends the job: its input is closed, the printer program is not waited
    // for. False when the job has failed so far.
    bool stop();
    // At the end of the program: the job's input closed, nothing waited for.
    void stop_quietly() noexcept;
    bool on() const { return pipe_ >= 0; }

    void on_char(std::uint8_t ch) override;
    void on_line_end() override;
    void on_clear() override {}
    // The endings' plain output: CR, LF and CR LF are each one line end.
    void write_plain(std::string_view text);

    // The failure of the jobs so far, if any: a write that failed (the pipe
    // broke, the printer took nothing for too long, another error), or a
    // printer program that ended with an error.
    std::optional<ErrorNumber> failure();

private:
    void send();
    void look_at_children();

    SystemCalls& sys_;
    std::string program_;
    int pipe_ = -1;
    std::vector<int> children_;  // printer programs not yet seen to end: this job's and earlier ones
    std::string pending_;
    std::optional<ErrorNumber> failure_;
    bool after_cr_ = false;
};

}  // namespace dipcalc
