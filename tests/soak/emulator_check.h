// A second opinion on the output from a real terminal emulator (libvterm):
// every control byte, escape sequence, control sequence or string that its
// state layer does not recognise is noted. The kitty keyboard protocol's
// query, push, pop and set are not known to this libvterm and are expected.
// The emulator also gives the answers a terminal would send back (device
// attributes) and tells when the kitty keyboard flags were asked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermState;

namespace dipcalc::soak {

class EmulatorCheck {
public:
    EmulatorCheck(int rows, int cols);
    ~EmulatorCheck();
    EmulatorCheck(const EmulatorCheck&) = delete;
    EmulatorCheck& operator=(const EmulatorCheck&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int cols);

    // What the emulator did not recognise, one readable line each.
    const std::vector<std::string>& unrecognised() const { return unrecognised_; }
    // With this on, a kitty flags query is answered too, with the flags
    // pushed and not popped, as a terminal with the protocol does.
    void answer_kitty_queries(bool on) { answer_kitty_ = on; }
    // What the emulator would write back since the last call, in the order
    // a terminal sends it.
    std::string take_replies();

private:
    friend struct EmulatorFallbacks;
    void note(std::string what);
    void collect_replies();

    VTerm* vt_;
    VTermState* state_;
    std::vector<std::string> unrecognised_;
    std::vector<int> kitty_flags_;
    bool answer_kitty_ = false;
    std::string replies_;
};

}  // namespace dipcalc::soak
