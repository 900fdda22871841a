// Where the text screen is shown: drawn on a terminal, written as plain text
// on a terminal that cannot address the cursor, or written as a transcript
// when standard output is not a terminal. The endings' plain output (the
// report, "*Break*", the key wait) goes the same way.
#pragma once

#include <string_view>

#include "terminal/output/output_channel.h"
#include "terminal/output/printer_echo.h"
#include "terminal/output/renderer.h"
#include "posix/system_calls.h"
#include "terminal/output/transcript_writer.h"

namespace dipcalc {

class TextScreen;

class Display {
public:
    virtual ~Display() = default;

    // Shows the screen now; the cursor only while `cursor_visible`.
    virtual void show(const TextScreen& screen, bool cursor_visible) = 0;
    // The terminal may have a new size, or may have lost what it showed (a
    // resize, a stopped job continued): the next show draws everything.
    virtual void refresh_size() = 0;

    // Plain console output at the screen's cursor, for the endings: the
    // terminal's own wrapping and scrolling apply, no colours are set.
    virtual void begin_plain(const TextScreen& screen) = 0;
    virtual void write_plain(std::string_view text) = 0;

    virtual void beep() = 0;
    // Sends everything still held back.
    virtual void finish() = 0;

    // Whether the terminal should be asked about its colours at the start
    // (its description promises only 8 or 16), and what it answered.
    virtual bool asks_about_palette() const { return false; }
    virtual void use_palette(const TerminalPalette&) {}
};

// The text screen drawn on the terminal of standard output.
class TerminalDisplay final : public Display {
public:
    TerminalDisplay(SystemCalls& sys, OutputChannel& out, DrawingStyle style);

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

    SystemCalls& sys_;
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
