#include "terminal/output/output_channel.h"

namespace dipcalc {

WriteOutcome OutputChannel::send() noexcept {
    if (broken_) buffer_.clear();
    if (buffer_.empty()) return WriteOutcome::written;
    const WriteOutcome r = port_.write(buffer_, wait_limit_ms_);
    buffer_.clear();
    take_failure(r);
    return r;
}

void OutputChannel::take_failure(WriteOutcome outcome) noexcept {
    stalled_ = outcome == WriteOutcome::given_up || outcome == WriteOutcome::timed_out;
    if (outcome == WriteOutcome::written) return;
    // A write given up for a signal leaves the channel whole: the ending or
    // the stop that follows still writes.
    if (outcome != WriteOutcome::given_up) broken_ = true;
    // A reader that stalled in the ending: what follows goes out only if it fits at once.
    if (outcome == WriteOutcome::timed_out) wait_limit_ms_ = 0;
}

void OutputChannel::flush() {
    WriteOutcome r = send();
    if (r == WriteOutcome::written && unreported_) r = *unreported_;
    unreported_.reset();
    if (r == WriteOutcome::written) return;
    if (r == WriteOutcome::timed_out) return;  // the ending gives up on a reader that stalled
    port_.end_for(r);
}

void OutputChannel::flush_quietly() noexcept { send(); }

WriteOutcome OutputChannel::write_now(std::string_view bytes) noexcept {
    const WriteOutcome held = send();
    const WriteOutcome r = port_.write(bytes, wait_limit_ms_);
    take_failure(r);
    for (const WriteOutcome each : {held, r})
        if (each != WriteOutcome::written && !unreported_) unreported_ = each;
    return r;
}

}  // namespace dipcalc
