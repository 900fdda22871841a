// A display for device tests: counts what it is asked to do.
#pragma once

#include <optional>
#include <string>

#include "terminal/output/displays.h"

namespace dipcalc::testing {

class RecordingDisplay final : public Display {
public:
    void show(const TextScreen&, bool cursor_visible) override {
        ++shows;
        last_cursor_visible = cursor_visible;
    }
    void refresh_size() override { ++size_refreshes; }
    void begin_plain(const TextScreen&) override { ++plain_begins; }
    void write_plain(std::string_view text) override { plain += text; }
    void beep() override { ++beeps; }
    void finish() override { ++finishes; }
    bool asks_about_palette() const override { return asks_palette; }
    void use_palette(const TerminalPalette& given) override { palette = given; }

    int shows = 0;
    int size_refreshes = 0;
    int plain_begins = 0;
    int beeps = 0;
    int finishes = 0;
    bool last_cursor_visible = false;
    std::string plain;
    bool asks_palette = false;  // as a display with 16 colours does
    std::optional<TerminalPalette> palette;
};

}  // namespace dipcalc::testing
