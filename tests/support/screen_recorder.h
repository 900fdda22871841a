// What a listener of the text screen hears, written down as text: each
// character as its byte, "\n" for a line end, "<clear>" for a clear. An
// accepted entry arrives as its characters, as every listener hears it by
// default; the line while it is edited is not heard.
#pragma once

#include <cstdint>
#include <string>

#include "console/text_screen.h"

namespace dipcalc::testing {

class ScreenRecorder final : public ScreenListener {
public:
    void on_char(std::uint8_t ch) override { text += static_cast<char>(ch); }
    void on_line_end() override { text += '\n'; }
    void on_clear() override { text += "<clear>"; }

    std::string text;
};

}  // namespace dipcalc::testing
