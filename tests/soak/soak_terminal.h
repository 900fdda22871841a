// The program under soak on a pseudo-terminal: keys are written as bytes,
// and every byte it writes back is read at once (a program blocked on a full
// terminal must never look like a hang) and judged by the stream grammar and
// the emulator. The terminal answers queries as the plan says; the other side
// can be closed, as when a terminal window goes away. The terminal starts
// with its echo off, so everything read back is the program's own output.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/terminal_modes.h"
#include "soak/session_plan.h"
#include "soak/stream_grammar.h"
#include "support/vterm_screen.h"

namespace dipcalc::soak {

using e2e::ExitStatus;
using Millis = std::chrono::milliseconds;

class SoakTerminal {
public:
    // With `piped_input`, standard input is a pipe fed those bytes, then closed.
    SoakTerminal(const std::string& program, int rows, int cols, Replies replies,
                 const std::vector<std::string>& environment, const std::string* piped_input = nullptr);
    ~SoakTerminal();  // a child still running is killed
    SoakTerminal(const SoakTerminal&) = delete;
    SoakTerminal& operator=(const SoakTerminal&) = delete;

    // Writes the bytes, reading the output while the terminal is full. False
    // when the program ended, the terminal was closed, or the program took
    // no input for `limit` (then input_stuck is set). Nothing is written
    // while the terminal is not in raw mode (the program gave it back, to end
    // or while stopped).
    bool type(std::string_view bytes, Millis limit = Millis{5000});
    bool input_stuck() const { return input_stuck_; }
    // A new window size, then SIGWINCH (the kernel sends one too).
    void resize(int rows, int cols);
    void send_signal(int sig);
    // Closes the terminal's other side: the program's reads end, it gets SIGHUP.
    void close_terminal();

    // Reads the output for this long (less when the program ends).
    void read_for(Millis time);
    // Until no byte came for `quiet`, the program ended, or `limit` passed.
    void wait_quiet(Millis quiet, Millis limit);
    // The ending, once there; nullopt when it did not end within `limit`.
    std::optional<ExitStatus> wait_exit(Millis limit);
    bool ended();

    pid_t pid() const { return pid_; }
    bool closed() const { return master_ < 0; }
    const std::string& output() const { return output_; }
    StreamGrammar& grammar() { return grammar_; }
    const testing::VtermScreen& emulator() const { return screen_; }
    // The text of the row the cursor stands on, as a terminal shows it.
    std::string cursor_row();
    const e2e::TerminalModes& modes() const { return modes_; }
    const termios& termios_at_start() const { return termios_at_start_; }
    // The terminal's settings now, if they can still be read.
    std::optional<termios> termios_now() const;

private:
    // Takes what is there within `timeout`; true when a byte came.
    bool pump(Millis timeout);
    // Waits a little for the program to take the terminal back into raw
    // mode; false when it is still in line mode.
    bool raw_again();
    void take_output(std::string_view bytes);
    // Sends the next byte of slow replies when it is due; how long until the one after.
    Millis send_slow_reply();
    void feed_piped_input();

    Replies replies_;
    testing::VtermScreen screen_;
    StreamGrammar grammar_;
    e2e::TerminalModes modes_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    bool input_stuck_ = false;
    termios termios_at_start_{};
    std::string output_;
    std::string slow_replies_;  // not yet sent, on a slow line
    int input_pipe_ = -1;       // our end of the program's piped standard input
    std::string pending_input_;
    std::chrono::steady_clock::time_point next_slow_byte_{};
};

}  // namespace dipcalc::soak
