// The text screen drawn on the terminal of standard output.
#pragma once

#include "terminal/display.h"
#include "terminal/output_channel.h"
#include "terminal/renderer.h"
#include "terminal/system_calls.h"

namespace dipcalc {

class TerminalDisplay final : public Display {
public:
    TerminalDisplay(SystemCalls& sys, OutputChannel& out, ColorMode mode);

    void show(const TextScreen& screen, bool cursor_visible) override;
    void refresh_size() override;
    void begin_plain(const TextScreen& screen) override;
    void write_plain(std::string_view text) override;
    void beep() override;
    void finish() override;

    TerminalSize size() const { return size_; }

private:
    TerminalSize query_size();

    // Held by reference, like the channel below, so both must outlive the display.
    SystemCalls& sys_;
    OutputChannel& out_;
    // Members are initialised in declaration order: the two references are bound before the size
    // and the renderer are made, whatever order a constructor lists.
    TerminalSize size_;
    Renderer renderer_;
};

}  // namespace dipcalc
