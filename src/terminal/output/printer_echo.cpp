/*
 * Gathers the screen's characters as UTF-8 and hands them to the printer port a line at a time,
 * within a job that start opens and stop or stop_quietly closes. The first failure is kept, and
 * output after it is dropped. Callers learn of it from failure or stop, and opening a new job
 * forgets it.
 */
#include "terminal/output/printer_echo.h"

#include "console/cp437.h"

namespace dipcalc {

bool PrinterEcho::start() {
    if (on()) return true;
    if (!port_.open_job()) return false;
    on_ = true;
    failure_.reset();
    after_cr_ = false;
    return true;
}

void PrinterEcho::send() noexcept {
    // A job that failed takes nothing more: a printer that took nothing for
    // its time is not waited for again (the ending's output included).
    if (failure_) pending_.clear();
    if (!on() || pending_.empty()) return;
    const std::optional<ErrorNumber> failed = port_.write(pending_);
    // Cleared whatever the write came to, so no bytes are sent twice.
    pending_.clear();
    if (failed && !failure_) failure_ = failed;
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
        // The flag outlives the call, so a CR ending one text and an LF starting the next still
        // make one line end.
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

std::optional<ErrorNumber> PrinterEcho::failure() {
    send();
    if (!failure_ && port_.a_program_failed()) failure_ = ErrorNumber::device_fault;
    return failure_;
}

bool PrinterEcho::stop() {
    if (!on()) return !failure_;
    send();
    port_.close_job();
    on_ = false;
    if (port_.a_program_failed() && !failure_) failure_ = ErrorNumber::device_fault;
    return !failure_;
}

void PrinterEcho::stop_quietly() noexcept {
    if (!on()) return;
    send();
    port_.close_job();
    on_ = false;
}

}  // namespace dipcalc
