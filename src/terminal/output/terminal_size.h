// The size of the terminal the screen is shown on, in character cells.
#pragma once

namespace dipcalc {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
    bool operator==(const TerminalSize&) const = default;
};

}  // namespace dipcalc
