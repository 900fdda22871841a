// Printer echo (Ctrl+PrtSc): while it is on, every character the console
// writes also goes to the printer, one job from switching on to switching
// off (or the end), through the host's printer port. A line end is CR LF
// there, a character is its UTF-8. The program never waits for the printer
// program: switching off closes the job, and a failure of the program is
// seen later, when the port is asked. The listener never throws: a failure
// is kept and ends the program at the next check, as a device error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/text_screen.h"
#include "numerics/error_number.h"

namespace dipcalc {

// What a host does for the printer echo: a POSIX system's `lp` fed through a
// pipe, the Windows print spooler, the page's job offered as a file.
class PrinterPort {
public:
    // Starts a job; false when the printer program cannot be started.
    virtual bool open_job() = 0;
    // Sends `bytes` to the open job, waiting a bounded time for room: the
    // device error of a write that failed (the printer took nothing for too
    // long, its program is gone, another error); nothing when it was sent or
    // given up for an ending.
    virtual std::optional<ErrorNumber> write(std::string_view bytes) noexcept = 0;
    // Closes the open job's input; its program is not waited for.
    virtual void close_job() noexcept = 0;
    // Looks at the printer programs not yet seen to end, without waiting:
    // whether one of them ended with an error.
    virtual bool a_program_failed() = 0;

protected:
    ~PrinterPort() = default;
};

class PrinterEcho : public ScreenListener {
public:
    explicit PrinterEcho(PrinterPort& port) : port_(port) {}
    PrinterEcho(const PrinterEcho&) = delete;
    PrinterEcho& operator=(const PrinterEcho&) = delete;

    // Starts a job; false when the printer program cannot be started.
    bool start();
    // Ends the job: its input is closed, the printer program is not waited
    // for. False when the job has failed so far.
    bool stop();
    // At the end of the program: the job's input closed, nothing waited for.
    void stop_quietly() noexcept;
    bool on() const { return on_; }

    void on_char(std::uint8_t ch) override;
    void on_line_end() override;
    void on_clear() override {}
    // The endings' plain output: CR, LF and CR LF are each one line end.
    void write_plain(std::string_view text);

    // The failure of the jobs so far, if any: a write that failed, or a
    // printer program that ended with an error.
    std::optional<ErrorNumber> failure();

private:
    void send() noexcept;

    PrinterPort& port_;
    bool on_ = false;
    std::string pending_;
    std::optional<ErrorNumber> failure_;
    bool after_cr_ = false;
};

// The printer echo with the port it owns, made together; at its end a job
// still open is closed without waiting for its printer.
template <class Port>
class PrinterEchoOn final : public PrinterEcho {
public:
    template <class... PortArguments>
    explicit PrinterEchoOn(PortArguments&&... arguments)
        : PrinterEcho(port_), port_(std::forward<PortArguments>(arguments)...) {}
    ~PrinterEchoOn() override { stop_quietly(); }
    PrinterEchoOn(const PrinterEchoOn&) = delete;
    PrinterEchoOn& operator=(const PrinterEchoOn&) = delete;

private:
    Port port_;
};

}  // namespace dipcalc
