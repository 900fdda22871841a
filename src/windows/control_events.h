// The console's control events, which Windows delivers on a thread of its
// own (SetConsoleCtrlHandler). Ctrl+Break (CTRL_BREAK_EVENT) and a Ctrl+C
// from outside (CTRL_C_EVENT: with processed input off, the keyboard's
// Ctrl+C is a key) are counted for the device and wake its wait. The window
// closed, logoff and shutdown wake it too, and the device ends the program
// as a hang-up ends it on a terminal (status 129), through the ending on the
// program's own thread, print job and all; the handler's thread meanwhile
// holds on, for Windows ends the process when a handler returns (and after a
// few seconds in any case).
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>

#include "windows/console_session.h"

namespace dipcalc {

enum class ControlAction : std::uint8_t { break_key, interrupt, end_now, pass_on };
ControlAction action_for(DWORD control_type);


class ControlEvents {
public:
    // Installs the handler (one at a time); false when Windows refuses it.
    bool install();
    void remove();
    ~ControlEvents() { remove(); }

    // Signalled when an event has come: the device waits on it with its input.
    HANDLE wake() const { return wake_; }

    struct Taken {
        int breaks = 0;       // Ctrl+Break presses
        int interrupts = 0;   // Ctrl+C from outside
        bool closed = false;  // the window closed, logoff or shutdown
    };
    // What came since the last take.
    Taken take();

    // The handler's work, apart from the handler so that a test can run it.
    bool handle(DWORD control_type);

private:
    HANDLE wake_ = nullptr;
    std::atomic<int> breaks_{0};
    std::atomic<int> interrupts_{0};
    std::atomic<bool> closed_{false};
};

// One Ctrl+Break press may reach the program twice: as the key event
// VK_CANCEL and as CTRL_BREAK_EVENT. Within a moment of each other, the
// second is the same press; a break then ends a pause rather than ending
// the pause and breaking at once.
class BreakPresses {
public:
    static constexpr unsigned long long same_press_ms = 250;
    // True when the key event, or the control event, is a press of its own.
    bool key(unsigned long long now_ms) { return fresh(key_, event_, now_ms); }
    bool event(unsigned long long now_ms) { return fresh(event_, key_, now_ms); }

private:
    static bool fresh(std::optional<unsigned long long>& mine, std::optional<unsigned long long>& other,
                      unsigned long long now_ms);
    std::optional<unsigned long long> key_;
    std::optional<unsigned long long> event_;
};

// After an unhandled exception (an access violation, an unhandled C++
// exception) the console is given back before the process ends with the
// exception's status. A start step: its undo puts back the handlers found.
void give_back_console_on_crash(ConsoleSession& session);
void stop_giving_back_console_on_crash();

}  // namespace dipcalc
