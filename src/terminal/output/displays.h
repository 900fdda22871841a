// The displays on an output channel: the screen drawn on a terminal, or
// written as a transcript when standard output is not a terminal; and a
// display whose plain output also goes to the printer echo.
#pragma once

#include <string_view>

#include "terminal/output/display.h"
#include "terminal/output/output_channel.h"
#include "terminal/output/printer_echo.h"
#include "terminal/output/renderer.h"
#include "terminal/output/transcript_writer.h"

namespace dipcalc {


// The text screen drawn on the terminal of standard output.
class TerminalDisplay final : public Display {
public:
    TerminalDisplay(OutputChannel& out, DrawingStyle style);

    void show(const TextScreen& screen, bool cursor_visible) override;
    void refresh_size() override;
    void begin_plain(const TextScreen& screen) override;
    void write_plain(std::string_view text) override;
    void beep() override;
    void finish() override;
    bool asks_about_palette() const override { return renderer_.asks_about_brown(); }
    void use_palette(const TerminalPalette& palette) override { renderer_.show_brown_as(brown_shown(palette)); }

private:
    TerminalSize query_size();

    OutputChannel& out_;
    Renderer renderer_;
};

// The text screen written as a transcript on a standard output that is not
// a terminal. The transcript writer listens to the screen; showing only
// sends what it has written so far.
class TranscriptDisplay final : public Display {
public:
    TranscriptDisplay(OutputChannel& out, TranscriptWriter& writer) : out_(out), writer_(writer) {}

    void show(const TextScreen&, bool) override { out_.flush(); }
    void refresh_size() override {}
    void begin_plain(const TextScreen&) override {}
    void write_plain(std::string_view text) override { writer_.write_plain(text); }
    void beep() override {}  // a bell has no place in a text file
    void finish() override {
        writer_.finish();
        out_.flush();
    }

private:
    OutputChannel& out_;
    TranscriptWriter& writer_;
};

// A display whose plain output also goes to the printer echo: the endings'
// report and key wait are console output like any other.
class DisplayWithPrinter final : public Display {
public:
    DisplayWithPrinter(Display& display, PrinterEcho& printer) : display_(display), printer_(printer) {}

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
