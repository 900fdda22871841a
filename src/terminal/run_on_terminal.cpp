#include "terminal/run_on_terminal.h"

#include "console/console.h"
#include "console/endings.h"

namespace dipcalc {

namespace {
// Placeholder device until the terminal layer lands.
class NullDevice : public ConsoleDevice {
public:
    void collect_input() override {}
    void wait_for_input(const TextScreen&, bool) override { ended_ = true; }
    std::optional<Request> take_request() override { return std::nullopt; }
    const KeyEvent* peek_key() override { return ended_ ? &eof_ : nullptr; }
    std::optional<KeyEvent> take_key() override {
        if (!ended_) return std::nullopt;
        return eof_;
    }
    void discard_typed_ahead() override {}
    bool groups_typed_ahead() const override { return false; }
    void set_pause_mode(bool) override {}
    void set_printer_echo(bool) override {}
    void beep() override {}
    void show(const TextScreen&) override {}

private:
    bool ended_ = false;
    KeyEvent eof_ = KeyEvent::end_of_input();
};
}  // namespace

int run_on_terminal(void (*flow)(Console&)) {
    TextScreen screen;
    NullDevice device;
    Console console(screen, device);
    try {
        flow(console);
    } catch (const ProgramEnding& ending) {
        return exit_status(ending);
    }
    return 0;
}

}  // namespace dipcalc
