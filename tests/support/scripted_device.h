// A console device for unit tests: keys arrive in scripted batches, one batch
// each time the program waits for input; requests can be queued to arrive at
// the next collect_input. When the script is used up the device reports the
// end of input, as an exhausted pipe does.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "console/text_screen.h"

namespace dipcalc::testing {

class ScriptedDevice : public ConsoleDevice {
public:
    // A batch of typed characters; "\r" is Enter.
    ScriptedDevice& type(std::string_view bytes);
    ScriptedDevice& press(KeyEvent key);  // one key as a batch of its own
    ScriptedDevice& batch(std::vector<KeyEvent> keys);
    void queue_request(Request r) { requests_.push_back(r); }

    void collect_input() override {}
    void wait_for_input(const TextScreen& screen, bool cursor_visible) override;
    std::optional<Request> take_request() override;
    const KeyEvent* peek_key() override;
    std::optional<KeyEvent> take_key() override;
    bool groups_typed_ahead() const override { return groups; }
    void set_pause_mode(bool paused) override { pause_mode = paused; }
    void set_printer_echo(bool on) override { printer_echo = on; }
    void beep() override { ++beeps; }

    bool groups = true;
    int beeps = 0;
    int waits = 0;
    bool pause_mode = false;
    bool printer_echo = false;
    bool last_cursor_visible = false;
    // Where the screen cursor stood at each wait: an entry shows it on the
    // editor's cursor while it waits for a key.
    struct CursorAt {
        int row;
        int column;
        bool operator==(const CursorAt&) const = default;
    };
    std::vector<CursorAt> cursor_at_wait;

private:
    std::deque<std::vector<KeyEvent>> script_;
    std::deque<KeyEvent> queue_;
    std::deque<Request> requests_;
};

// The 80 characters of a screen row, as bytes.
std::string row_text(const TextScreen& screen, int row);
// The row without its trailing blanks.
std::string row_trimmed(const TextScreen& screen, int row);

}  // namespace dipcalc::testing
