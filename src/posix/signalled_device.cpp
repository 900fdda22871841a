#include "posix/signalled_device.h"

#include <algorithm>

#include "terminal/output/output_channel.h"
#include "terminal/run_and_end.h"

namespace dipcalc {

namespace {

// The output's waits bounded while the terminal is given back for a stop,
// and unbounded again however that ends.
class StopWaits {
public:
    explicit StopWaits(OutputChannel* out) : out_(out) {
        if (out_) out_->limit_waits_for_a_stop(ending_wait_ms);
    }
    ~StopWaits() {
        if (out_) out_->limit_waits_for_a_stop(-1);
    }
    StopWaits(const StopWaits&) = delete;
    StopWaits& operator=(const StopWaits&) = delete;

private:
    OutputChannel* out_;
};

// SIGTTOU held while the terminal is given back from the background, and
// let go however that ends.
class HeldTerminalStops {
public:
    HeldTerminalStops(SignalWatch& signals, bool hold) : signals_(signals), hold_(hold) {
        if (hold_) signals_.hold_terminal_output_stops(true);
    }
    ~HeldTerminalStops() {
        if (hold_) signals_.hold_terminal_output_stops(false);
    }
    HeldTerminalStops(const HeldTerminalStops&) = delete;
    HeldTerminalStops& operator=(const HeldTerminalStops&) = delete;

private:
    SignalWatch& signals_;
    bool hold_;
};

}  // namespace

void SignalledDevice::stop_job(int signal) {
    // Stopped for the terminal, the program is in the background: it gives
    // the terminal back all the same, and takes it again only once it is in
    // the foreground again.
    const bool in_background = signal != signal_number::terminal_stop;
    {
        const HeldTerminalStops held(signals_, in_background);
        const StopWaits bounded(out_);
        // The shell's message goes right after the last output.
        if (remembered_screen() && !ending()) display_.begin_plain(*remembered_screen());
        session_.suspend();
    }
    // An ending asked for meanwhile comes first: it is not put off until the
    // job is continued.
    if (termination_pending()) throw_pending_termination();
    signals_.stop_for_job_control(signal);
    if (termination_pending()) throw_pending_termination();  // sent while stopped: the terminal stays given back
    if (in_background) {
        if (const auto ended = signals_.wait_for_foreground(sys_, session_.terminal_fd())) end_by_signal(*ended);
    }
    session_.resume();
    own_stop_continued_ = true;
}

namespace {

// Resizes come in bursts while a window is dragged (or from a storm of
// SIGWINCH): the screen is drawn once they have stopped for a moment, and
// at least this often while they go on.
constexpr int resize_quiet_ms = 20;
constexpr int resize_draw_interval_ms = 250;

}  // namespace

SignalSet SignalledDevice::with_resizes_settled(SignalSet seen) {
    const long long until = sys_.now_ms() + resize_draw_interval_ms;
    for (long long now = sys_.now_ms(); now < until; now = sys_.now_ms()) {
        const int quiet = static_cast<int>(std::min<long long>(resize_quiet_ms, until - now));
        if (!wait_readable(sys_, signals_.fd(), quiet)) break;
        const SignalSet more = signals_.take();
        seen.bits |= more.bits;
        if (!more.has(signal_number::window_change)) break;  // another signal is acted on at once
    }
    return seen;
}

void SignalledDevice::take_signals() {
    SignalSet seen = signals_.take();
    if (seen.empty()) return;
    if (seen.has(signal_number::window_change) && !ending()) seen = with_resizes_settled(seen);
    if (seen.has(signal_number::terminate) || seen.has(signal_number::hang_up)) throw_pending_termination();
    if (seen.has(signal_number::child_ended)) check_printer();
    if (seen.has(signal_number::interrupt)) input_.request(Request::break_key);
    bool must_redraw = seen.has(signal_number::window_change);
    if (seen.has(signal_number::continued)) {
        if (!own_stop_continued_) {
            session_.reapply_raw();
            must_redraw = true;
        }
        own_stop_continued_ = false;
    }
    for (const int stop : {signal_number::terminal_stop, signal_number::terminal_input_stop,
                           signal_number::terminal_output_stop}) {
        if (!seen.has(stop)) continue;
        stop_job(stop);
        must_redraw = true;
        break;
    }
    if (must_redraw) redraw();
}

}  // namespace dipcalc
