#include "browser/print_job.h"

#include "browser/page_bridge.h"
#include "console/cp437.h"

namespace dipcalc {

void PrintJob::start() {
    if (on_) return;
    on_ = true;
    after_cr_ = false;
    text_.clear();
    page::printer_echo(true);
}

void PrintJob::stop() {
    if (!on_) return;
    on_ = false;
    if (!text_.empty()) page::offer_print_job(text_);
    text_.clear();
    page::printer_echo(false);
}

void PrintJob::on_char(std::uint8_t ch) {
    if (on_) append_cp437_utf8(text_, ch);
}

void PrintJob::on_line_end() {
    if (on_) text_ += "\r\n";
}

void PrintJob::write_plain(std::string_view text) {
    if (!on_) return;
    for (const char c : text) {
        const bool lf_of_crlf = after_cr_ && c == '\n';
        after_cr_ = c == '\r';
        if (lf_of_crlf) continue;
        if (c == '\r' || c == '\n') text_ += "\r\n";
        else append_cp437_utf8(text_, static_cast<std::uint8_t>(c));
    }
}

}  // namespace dipcalc
