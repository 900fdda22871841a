// The one owner of every change made to the terminal: raw mode and each mode
// switched on by a control sequence (cursor hidden, autowrap off, bracketed
// paste, kitty keyboard flags, colours). Changes are undone in reverse order;
// restoring twice does nothing the second time. The destructor, atexit and
// the fatal-signal path all run the same list; the signal path uses a
// precomputed string and the saved termios only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

#include "posix/system_calls.h"

namespace dipcalc {

// The one writer on the output terminal. The session's sequences go out
// through it, after what the program has already handed it, so the two
// never stand out of order.
class TerminalWriter {
public:
    virtual int fd() const = 0;
    // Sends what is held, then `bytes`; never throws. A failure is the
    // writer's to report.
    virtual void write_now(std::string_view bytes) noexcept = 0;

protected:
    ~TerminalWriter() = default;
};

class TerminalSession {
public:
    // An input descriptor of -1, or no output, is not a terminal: nothing
    // is changed on it.
    TerminalSession(SystemCalls& sys, int input_fd, TerminalWriter* output);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Raw mode on the input terminal: no echo, no line editing, no signal
    // keys, no flow control, no CR to LF, no output processing. False when
    // the settings cannot be read or set (errno says why); nothing is then
    // changed, and the program cannot run on this terminal.
    bool enter_raw_mode();
    // The bytes that were waiting when raw mode began, if the terminal was
    // in its line mode: they were typed before the program took the
    // terminal, and read as that mode read them.
    std::size_t typed_in_line_mode() const { return typed_in_line_mode_; }
    // Sends `on` to the output terminal and remembers `off` for the restore.
    // A send that fails is the writer's to report: it ends the program at
    // the writer's next flush, as any failed write does.
    void switch_on(std::string_view on, std::string_view off);

    // Every change undone, the last first. Output errors are ignored: a
    // terminal that went away cannot be given back.
    void restore() noexcept;
    // As restore, but the changes are kept to be made again by resume (a
    // stopped job gives the terminal back while it is stopped).
    void suspend() noexcept;
    // Raw mode and the switches made again. Raw mode that cannot be set again
    // leaves the terminal as the shell left it and the program goes on: a
    // terminal that is gone shows at the next read, one that is still there
    // can still be used, if with its own echo.
    void resume();
    // Raw mode set again while the session is live: a job stopped and
    // continued by someone else may come back with the shell's settings.
    // A failure is treated as in resume.
    void reapply_raw();

    bool raw() const { return raw_ && live_; }
    // The terminal the session changes: its input, else its output; -1 for none.
    int terminal_fd() const { return input_fd_ >= 0 ? input_fd_ : output_ ? output_->fd() : -1; }
    // The bytes restore sends, last change first.
    std::string restore_string() const;

private:
    struct Switch {
        std::string on;
        std::string off;
    };
    bool apply_raw();
    void publish_emergency_data() const;

    SystemCalls& sys_;
    int input_fd_;
    TerminalWriter* output_;
    termios saved_{};
    bool raw_ = false;
    std::size_t typed_in_line_mode_ = 0;
    bool live_ = true;  // the changes are in force on the terminal
    bool ended_ = false;
    std::vector<Switch> switches_;
};

// Async-signal-safe: writes the restore string of the live session and sets
// its saved termios again. Does nothing when no session is live.
void emergency_restore_terminal() noexcept;

}  // namespace dipcalc
