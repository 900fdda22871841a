// Printer echo (Ctrl+PrtSc): while it is on, every character the console
// writes also goes to the system's printer: `lp` started without a shell and
// fed through a pipe, one job from switching on to switching off (or the
// end). A line end is CR LF there. The listener never throws: a failure is
// kept and ends the program at the next check, as a device error.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/endings.h"
#include "console/text_screen.h"

namespace dipcalc {

class PrinterEcho final : public ScreenListener {
public:
    // `program` is looked up on PATH; its output is discarded, its exit status is the verdict.
    explicit PrinterEcho(std::string program = "lp") : program_(std::move(program)) {}
    ~PrinterEcho() override { stop_quietly(); }
    PrinterEcho(const PrinterEcho&) = delete;
    PrinterEcho& operator=(const PrinterEcho&) = delete;

    // Starts a job; false when the printer program cannot be started.
    bool start();
    // Ends the job and waits for the printer program; false when it failed.
    bool stop();
    // At the end of the program: ends the job, waits a bounded time.
    void stop_quietly() noexcept;
    bool on() const { return pipe_ >= 0; }

    void on_char(std::uint8_t ch) override;
    void on_line_end() override;
    void on_clear() override {}
    // The endings' plain output: CR, LF and CR LF are each one line end.
    void write_plain(std::string_view text);

    // The failure of the job so far, if any: a write that failed (the pipe
    // broke, or another error), or the printer program gone with an error.
    std::optional<ErrorNumber> failure();

private:
    void send();
    bool reap(bool wait);

    std::string program_;
    int pipe_ = -1;
    pid_t child_ = -1;
    std::string pending_;
    std::optional<ErrorNumber> failure_;
    bool after_cr_ = false;
};

}  // namespace dipcalc
