// A display whose plain output also goes to the printer echo: the endings'
// report and key wait are console output like any other.
#pragma once

#include "terminal/display.h"
#include "terminal/printer_echo.h"

namespace dipcalc {

class EchoedDisplay final : public Display {
public:
    EchoedDisplay(Display& display, PrinterEcho& printer) : display_(display), printer_(printer) {}

    void show(const TextScreen& screen, bool cursor_visible) override { display_.show(screen, cursor_visible); }
    void refresh_size() override { display_.refresh_size(); }
    void begin_plain(const TextScreen& screen) override { display_.begin_plain(screen); }
    void write_plain(std::string_view text) override {
        printer_.write_plain(text);
        display_.write_plain(text);
    }
    void beep() override { display_.beep(); }
    void finish() override { display_.finish(); }

private:
    Display& display_;
    PrinterEcho& printer_;
};

}  // namespace dipcalc
