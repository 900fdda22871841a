// The page's side of the bridge, faked for the native tests of the page's
// device: input queued as the page queues it, piece by piece; a clock that
// moves only when the program waits or sleeps; what the program writes and
// the print jobs it offers, the printer echo's and the pause's state,
// recorded. A wait for ever with nothing queued takes a piece sent later, or
// throws instead of hanging.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace dipcalc::testing {

struct FakePage {
    std::deque<std::string> pieces;  // each what one key or one paste sent
    std::deque<std::string> later;   // each sent once the program waits for input with nothing there
    std::string written;
    std::vector<std::string> print_jobs;
    bool printer_echo = false;
    bool paused = false;
    std::optional<int> ended;
    long long clock = 1000;
    int waits = 0;
    // The full-wave check: its switch; its worker never loads.
    bool check_on = false;

    FakePage& send(std::string piece) {
        pieces.push_back(std::move(piece));
        return *this;
    }
    int beeps() const;
};

// The one page the fake bridge serves, made new for every test.
FakePage& fresh_fake_page();

}  // namespace dipcalc::testing
