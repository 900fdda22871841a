// What the console layer needs from the outside world: keys, the keyboard
// watcher's requests, the bell and a place to show the screen. The terminal
// layer implements it; tests use a scripted fake.
#pragma once

#include <optional>
#include <string>

#include "console/key_event.h"

namespace dipcalc {

class TextScreen;

// The dipole just designed, as the dipole screen holds it: its entries and
// the inductance of each coil.
struct DesignedDipole {
    float A, B, D, F, L;
};

enum class Request : std::uint8_t { break_key, pause_toggle, printer_echo_toggle };

class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    // Reads whatever input has arrived, without waiting: the keyboard
    // watcher turns break, pause and printer keys into requests, every other
    // key joins the typed-ahead queue.
    virtual void collect_input() = 0;
    // Shows the screen and blocks until new input or a request arrives.
    // The cursor is visible only while an entry waits for a key.
    virtual void wait_for_input(const TextScreen& screen, bool cursor_visible) = 0;

    virtual std::optional<Request> take_request() = 0;
    virtual const KeyEvent* peek_key() = 0;          // typed-ahead queue, null when empty
    virtual std::optional<KeyEvent> take_key() = 0;
    // Keys typed while others wait form one group that a full line refuses
    // whole. Redirected input hands its bytes over one at a time instead.
    virtual bool groups_typed_ahead() const = 0;

    // The watcher consumes keys differently while the program is paused.
    virtual void set_pause_mode(bool paused) = 0;
    // Printer echo: may end the program with a device error.
    virtual void set_printer_echo(bool on) = 0;

    virtual void beep() = 0;

    // The full-wave check of the dipole the screen shows: the screen is shown
    // first, then the line for the row below the note comes back; nothing
    // when the check is off. Keys typed meanwhile join the typed-ahead queue.
    virtual std::optional<std::string> full_wave_check(const TextScreen& /*screen*/, const DesignedDipole& /*dipole*/) {
        return std::nullopt;
    }
};

}  // namespace dipcalc
