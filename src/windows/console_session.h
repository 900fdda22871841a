// Every change the program makes to its console, each one a step of the
// start that is undone in reverse at the end: the input mode (keys as key
// events, Ctrl+C as a key, window-size events), the output mode (VT
// processing, so the shared renderer draws through escape sequences), the
// output code page (UTF-8), and what drawing changes (colours, autowrap,
// the cursor's visibility), with the cursor's shape and the colours put back
// as they were found; and the window's title. The program draws in the main buffer, never the
// alternate one: its last screen stays in the window, as on a terminal.
//
// The restore runs once, whoever asks first: the program's ending, a
// console control event (the window closed, logoff, shutdown) on its own
// thread, or the emergency path after an unhandled exception.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "windows/console_api.h"

namespace dipcalc {

// What the console was like at the start.
struct FoundConsole {
    bool input_is_console = false;
    bool output_is_console = false;
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    UINT input_code_page = 0;
    UINT output_code_page = 0;
    CONSOLE_CURSOR_INFO cursor{};
    WORD attributes = 0;
};

class ConsoleSession {
public:
    ConsoleSession(ConsoleApi& api, HANDLE input, HANDLE output) : api_(api), input_(input), output_(output) {}
    ~ConsoleSession() { restore(); }
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Reads what the console is like; a handle that is no console is left alone.
    const FoundConsole& find();
    // Keys as key events: no line editing or echo by the console, Ctrl+C a
    // key, not a signal, window-size events on. False when the console refuses.
    bool take_keys();
    // How the screen is drawn: through VT (escape sequences interpreted,
    // UTF-8 written) for the shared renderer, or as cells written straight
    // into the console (its cursor and colours set by calls) where the
    // console has no VT mode, or takes the mode without interpreting the
    // sequences (wine's console on a terminal shows them as text).
    enum class Drawing : std::uint8_t { vt, cells };
    Drawing choose_drawing();
    // The window's title while the program runs, the one found put back.
    void name_window(const std::wstring& title);
    // Gives everything back in reverse; harmless a second time, and from
    // another thread while the first restore runs (it waits for it).
    void restore() noexcept;
    // The same from the unhandled-exception path: gives up rather than wait
    // for a restore already under way on the crashed thread.
    void restore_in_emergency() noexcept;

    const FoundConsole& found() const { return found_; }

private:
    void step(std::function<void()> undo) { undo_.push_back(std::move(undo)); }
    bool switch_to_vt();
    // A sequence that moves nothing where it is interpreted.
    bool vt_is_interpreted();
    void undo_since(std::size_t steps) noexcept;
    void undo_all() noexcept { undo_since(0); }

    ConsoleApi& api_;
    HANDLE input_;
    HANDLE output_;
    FoundConsole found_;
    std::vector<std::function<void()>> undo_;
    std::mutex restoring_;
};

// What drawing leaves behind, given back at the end while VT is still on:
// default colours, autowrap on, the cursor shown (its shape then as found).
inline constexpr char drawing_given_back[] = "\x1b[0m\x1b[?7h\x1b[?25h";

}  // namespace dipcalc
