/*
 * Gathers the echo's text from open_job to close_job, then offers it to the user, telling the page
 * when the echo goes on and off.
 */
#include "browser/print_job.h"

#include "browser/page_bridge.h"

namespace dipcalc {

bool PagePrinterPort::open_job() {
    text_.clear();
    page::printer_echo(true);
    return true;
}

std::optional<ErrorNumber> PagePrinterPort::write(std::string_view bytes) noexcept {
    // text_ never outgrows job_capacity, so the subtraction cannot wrap. A piece that does not fit
    // is refused whole: with 10 bytes of room, 11 bytes add nothing.
    if (bytes.size() > job_capacity - text_.size()) return ErrorNumber::device_fault;
    text_ += bytes;
    return std::nullopt;
}

void PagePrinterPort::close_job() noexcept {
    if (!text_.empty()) page::offer_print_job(text_);
    text_.clear();
    page::printer_echo(false);
}

}  // namespace dipcalc
