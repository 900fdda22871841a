#include "terminal/output/output_channel.h"

namespace dipcalc {

WriteOutcome OutputChannel::send() noexcept {
    if (broken_) buffer_.clear();
    if (buffer_.empty()) return WriteOutcome::written;
    const WriteOutcome r = port_.write(buffer_, wait_limit());
    buffer_.clear();
    take_failure(r);
    return r;
}

void OutputChannel::take_failure(WriteOutcome outcome) noexcept {
    stalled_ = outcome == WriteOutcome::given_up || outcome == WriteOutcome::timed_out;
    if (outcome == WriteOutcome::written) return;
    if (outcome == WriteOutcome::timed_out && wait_limit_ms_ < 0) {
        stop_wait_limit_ms_ = 0;  // a stop's: the channel stays whole
        return;
    }
    // A write given up for a signal leaves the channel whole: the ending or
    // the stop that follows still writes.
    if (outcome != WriteOutcome::given_up) broken_ = true;
    // A reader that stalled in the ending: what follows goes out only if it fits at once.
    if (outcome == WriteOutcome::timed_out) wait_limit_ms_ = 0;
}

void OutputChannel::flush() {
    // A write given up for a signal is answered before anything else is
    // written: after one given up for an ending, a write that waited again
    // could wait for ever.
    if (unreported_ == WriteOutcome::given_up) {
        unreported_.reset();
        port_.end_for(WriteOutcome::given_up);  // returns for a stop
    }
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
    const WriteOutcome r = port_.write(bytes, wait_limit());
    take_failure(r);
    // A write that timed out has nothing to report (the flush that follows
    // returns for it), so it does not hide a later one given up for a signal.
    for (const WriteOutcome each : {held, r})
        if (each != WriteOutcome::written && each != WriteOutcome::timed_out && !unreported_) unreported_ = each;
    return r;
}

}  // namespace dipcalc
