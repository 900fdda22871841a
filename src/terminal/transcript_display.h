// The text screen written as a transcript on a standard output that is not
// a terminal. The transcript writer listens to the screen; showing only
// sends what it has written so far.
#pragma once

#include "terminal/display.h"
#include "terminal/output_channel.h"
#include "terminal/transcript_writer.h"

namespace dipcalc {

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

}  // namespace dipcalc
