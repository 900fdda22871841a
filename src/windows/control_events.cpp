/*
 * Records console control events for the program's own thread and restores the console when the
 * process crashes. The system's callbacks carry no context, so they find their objects through
 * atomic pointers at namespace scope. An event runs from on_control_event to handle(), which sorts
 * it with action_for(), records it and sets the wake event; take() then collects it.
 */
#include "windows/control_events.h"

#include <exception>

namespace dipcalc {

namespace {

std::atomic<ControlEvents*> installed{nullptr};
std::atomic<ConsoleSession*> crash_session{nullptr};

BOOL WINAPI on_control_event(DWORD control_type) {
    ControlEvents* events = installed.load();
    // FALSE passes the event on to the next handler in the process's list.
    if (events == nullptr || !events->handle(control_type)) return FALSE;
    // The program's thread ends the program; returning would end the
    // process at once, with another status.
    if (action_for(control_type) == ControlAction::end_now) Sleep(INFINITE);
    return TRUE;
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS*) {
    if (ConsoleSession* session = crash_session.load()) session->restore_in_emergency();
    return EXCEPTION_CONTINUE_SEARCH;
}

std::terminate_handler previous_terminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

void on_terminate() {
    if (ConsoleSession* session = crash_session.load()) session->restore_in_emergency();
    // A terminate handler must not return, so abort() follows when there was no earlier handler or
    // it came back.
    if (previous_terminate) previous_terminate();
    std::abort();
}

}  // namespace

ControlAction action_for(DWORD control_type) {
    switch (control_type) {
        case CTRL_BREAK_EVENT: return ControlAction::break_key;
        case CTRL_C_EVENT: return ControlAction::interrupt;
        case CTRL_CLOSE_EVENT: case CTRL_LOGOFF_EVENT: case CTRL_SHUTDOWN_EVENT: return ControlAction::end_now;
        default: return ControlAction::pass_on;
    }
}

bool ControlEvents::install() {
    if (wake_ == nullptr) wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (wake_ == nullptr) return false;
    // Stored before registration, so the first event already finds its object.
    installed.store(this);
    return SetConsoleCtrlHandler(on_control_event, TRUE);
}

void ControlEvents::remove() {
    if (installed.load() == this) {
        SetConsoleCtrlHandler(on_control_event, FALSE);
        installed.store(nullptr);
    }
    if (wake_ != nullptr) CloseHandle(wake_);
    wake_ = nullptr;
}

ControlEvents::Taken ControlEvents::take() {
    // exchange reads and clears in one step, so a press arriving meanwhile stays for the next
    // take; closed_ is only read and stays true.
    return {breaks_.exchange(0), interrupts_.exchange(0), closed_.load()};
}

bool ControlEvents::handle(DWORD control_type) {
    switch (action_for(control_type)) {
        case ControlAction::break_key: ++breaks_; break;
        case ControlAction::interrupt: ++interrupts_; break;
        case ControlAction::end_now: closed_ = true; break;
        case ControlAction::pass_on: return false;
    }
    if (wake_ != nullptr) SetEvent(wake_);
    return true;
}

bool BreakPresses::fresh(std::optional<unsigned long long>& mine, std::optional<unsigned long long>& other,
                         unsigned long long now_ms) {
    // Key at 1000 ms, control event at 1200: 200 <= 250, so the event is dropped and the key's
    // time cleared. Another event at 1240 then counts, since one press absorbs only one echo.
    if (other && now_ms - *other <= same_press_ms) {
        other.reset();
        return false;
    }
    mine = now_ms;
    return true;
}

void give_back_console_on_crash(ConsoleSession& session) {
    crash_session.store(&session);
    previous_filter = SetUnhandledExceptionFilter(on_unhandled_exception);
    previous_terminate = std::set_terminate(on_terminate);
}

void stop_giving_back_console_on_crash() {
    std::set_terminate(previous_terminate);
    SetUnhandledExceptionFilter(previous_filter);
    previous_terminate = nullptr;
    previous_filter = nullptr;
    crash_session.store(nullptr);
}

}  // namespace dipcalc
