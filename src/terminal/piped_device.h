// The console device when standard input is not a terminal: the bytes of
// the file or pipe are the keys, read one at a time when the program waits
// for one, so what the program does not read stays for whoever reads next.
// CR, LF and CR LF each end a line as one Enter (the design ignored LF,
// which would read a Unix text file as one long line); the end of the input
// is KeyEvent::end_of_input. SIGINT still arrives as a break request.
#pragma once

#include "terminal/device.h"

namespace dipcalc {

class PipedDevice final : public Device {
public:
    PipedDevice(const DeviceParts& parts, int input_fd) : Device(parts), input_fd_(input_fd) {}

    void collect_input() override {
        check_printer();
        take_signals();
    }
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override;
    bool groups_typed_ahead() const override { return false; }
    void set_pause_mode(bool) override {}

private:
    void read_byte();

    int input_fd_;
    bool after_cr_ = false;
    bool at_end_ = false;
};

}  // namespace dipcalc
