// The console device in the page. The page queues what xterm.js sends (its
// onData bytes) and the PC keys it reads from key events (Pause, Ctrl+Break,
// Ctrl+PrtSc, written as kitty key reports); here the bytes go through the
// key decoder into the keyboard input, as on a terminal: the same watcher,
// the same bounded queue, a paste handed over whole or refused whole.
// Unlike a terminal's byte stream, the input keeps its pieces (one key, one
// paste): a lone Esc at the end of its piece is the Esc key at once, and Esc
// then a digit stays two keys however fast they come. A wait gives the
// browser its event loop back until input arrives.
#pragma once

#include <optional>
#include <string>

#include "terminal/host_device.h"
#include "terminal/keys/byte_keyboard.h"

namespace dipcalc {

class PageDevice final : public HostDevice {
public:
    PageDevice(Display& display, PrinterEcho& printer, const ErrorSite& step_site)
        : HostDevice(display, printer, step_site) {}


    // The page shows and says "Paused" while the program stands still.
    void set_pause_mode(bool on) override;

private:
    // Waits at most timeout_ms (-1: until input arrives; 0: not at all),
    // then decodes what came. True when bytes were taken.
    bool pump(int timeout_ms) override;

    ByteKeyboard bytes_{input_};
};

}  // namespace dipcalc
