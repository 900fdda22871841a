// The program under test on a pseudo-terminal whose other side is a
// terminal emulator: keys are typed as bytes, everything the program writes
// is shown on the emulator's screen, and the terminal settings can be
// compared before the start and after the end.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "terminal_modes.h"
#include "support/vterm_screen.h"

#ifndef DIPCALC_BINARY
#error "DIPCALC_BINARY must name the program under test"
#endif

namespace dipcalc::e2e {

using testing::Cell;
using testing::CellColor;
using testing::CursorPos;
using testing::VtermScreen;

// What the terminal answers when the program asks it something.
enum class Replies {
    none,        // nothing at all: every query goes unanswered
    emulator,    // what the emulator itself answers (device attributes, cursor reports)
    kitty,       // as emulator, and kitty keyboard queries get the current flags
};

enum class Stream { terminal, pipe };

struct Launch {
    std::string program = DIPCALC_BINARY;
    std::vector<std::string> args;
    int rows = 25;
    int cols = 80;
    bool truecolor = false;
    Replies replies = Replies::none;
    Stream input = Stream::terminal;  // pipe: fed input_script, then closed
    std::string input_script;
    Stream output = Stream::terminal;  // pipe: collected as piped_output()
    std::vector<std::string> extra_environment;
    bool light_theme = false;  // the emulator's default colours are black on white
    // Typed before the program starts, while the terminal is in its line mode.
    std::string typed_before_start;
    // Sent in answer to the device-attributes request instead of the
    // emulator's own reply (a terminal that answers oddly).
    std::optional<std::string> attributes_answer;
};

inline constexpr Millis quiet_time{150};
inline constexpr Millis wait_limit{5000};

class PtySession {
public:
    explicit PtySession(const Launch& launch);
    ~PtySession();  // a child still running is killed
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void type(std::string_view bytes);
    // Changes the window size as a terminal window does (the kernel tells
    // the program with SIGWINCH; one more is sent, as a window system may).
    void resize(int rows, int cols);
    void send_signal(int sig);
    // The terminal goes away, as when its window is closed: both sides of
    // the pty are closed here (no termios to compare after this).
    void hang_up();
    // Changes the emulator's screen behind the program's back, as a terminal
    // that lost its content does: only a full redraw puts it right again.
    void disturb_screen(std::string_view bytes) { screen_.feed(bytes); }

    // Waits until no byte came for `quiet` or the program ended; false when
    // the limit passed first.
    bool wait_quiet(Millis quiet = quiet_time, Millis limit = wait_limit);
    // Waits until the program writes something (or ends), then until it is quiet.
    bool settle(Millis limit = wait_limit);
    // Waits until the screen shows `text` somewhere, then until it is quiet.
    bool wait_for_text(std::string_view text, Millis limit = wait_limit);
    // Waits for the end; past the limit the program is killed and the
    // status is still_running.
    ExitStatus wait_exit(Millis limit = wait_limit);

    bool ended() const { return ended_; }
    pid_t pid() const { return pid_; }
    const VtermScreen& screen() const { return screen_; }
    const TerminalModes& modes() const { return modes_; }
    const std::string& terminal_output() const { return terminal_output_; }
    const std::string& piped_output() const { return piped_output_; }

    const termios& termios_at_start() const { return termios_at_start_; }
    termios termios_now() const;
    bool screen_contains(std::string_view text) const;

private:
    // Reads whatever is there within `timeout`; true if a byte came.
    bool pump(Millis timeout);
    void take_terminal_bytes(std::string_view bytes);
    void answer(const ControlSequence& sequence);
    void send_to_program(std::string_view bytes);
    void check_ended();
    void drain();

    Launch launch_;
    VtermScreen screen_;
    TerminalModes modes_;
    int master_ = -1;
    int slave_ = -1;
    int input_pipe_ = -1;   // our end of the program's standard input, when a pipe
    int output_pipe_ = -1;  // our end of the program's standard output, when a pipe
    std::string pending_input_;
    pid_t pid_ = -1;
    bool ended_ = false;
    ExitStatus status_;
    termios termios_at_start_{};
    std::string terminal_output_;
    std::string piped_output_;
};

// What differs between two terminal settings, one line per field; empty
// when they are equal.
std::string termios_difference(const termios& before, const termios& after);

}  // namespace dipcalc::e2e
