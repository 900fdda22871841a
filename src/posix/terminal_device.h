// The console device when standard input is a terminal in raw mode. Bytes go
// through the key decoder into the keyboard input, whose watcher sees every
// key also while the program draws (collect_input reads without blocking).
// Keys typed while others wait form one group for the line editor; a paste
// arrives whole or is refused whole. Waiting blocks in poll on the terminal
// and the signal pipe, with a timeout only while a lone Esc or a paste
// without its end marker is pending.
#pragma once

#include "posix/signalled_device.h"
#include "terminal/keys/byte_keyboard.h"
#include "terminal/keys/kitty_keys.h"
#include "terminal/output/output_channel.h"

namespace dipcalc {

class TerminalDevice final : public SignalledDevice {
public:
    // The keyboard is read in every wait of a write too (one device a
    // process): a break typed then gives the wait up, and a printer key the
    // wait for the printer; the other keys are kept for the program.
    TerminalDevice(const DeviceParts& parts, int input_fd);
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    // Bracketed paste on, and the kitty keyboard protocol when the terminal
    // answers its query (the replies are read here, within a bounded wait,
    // so none is left over). A display with few colours gets the terminal's
    // answers about its palette.
    void negotiate_keyboard(OutputChannel& out) override;

    bool kitty_keyboard() const { return kitty_; }
    // The character set the terminal's bytes are in (the locale's); UTF-8 unless told.
    void read_characters_in(const CharacterSet& set) { bytes_.decoder().read_characters_in(set); }
    // The first bytes read were typed in the terminal's line mode (see KeyDecoder).
    void read_as_line_mode(std::size_t bytes) { bytes_.decoder().read_as_line_mode(bytes); }

private:
    // Waits at most timeout_ms (-1: until something happens) for the terminal
    // or a signal, reads and decodes what came, acts on the signals. True
    // when bytes were read.
    bool pump(int timeout_ms) override;
    [[noreturn]] void terminal_gone();
    // A wait's look at the keyboard: reads what it has when `readable`;
    // whether a break (or, for the printer's wait, a printer key) is held.
    bool keys_give_up_wait(bool readable, bool for_printer);
    // One read of the terminal, its bytes handed to the decoder.
    IoResult read_keys();
    static bool keys_give_up_output(bool readable);
    static bool keys_give_up_printer(bool readable);

    int input_fd_;
    ByteKeyboard bytes_{input_};
    bool kitty_ = false;
};

}  // namespace dipcalc
