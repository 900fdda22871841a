// Transcript mode: what reaches the text screen, written as plain UTF-8 text
// for a file or a pipe. No escape sequence is ever written. Every line end and
// every wrap at the right margin is "\n", blanks at the end of a row are
// dropped, clear_screen is a form feed. The key-label line never reaches a
// listener, and an entry's echo arrives as its finished line. On a terminal
// the line end is CR LF: in raw mode, or without output processing, no CR
// is added to a bare LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_screen.h"
#include "terminal/output/glyph_encoding.h"

namespace dipcalc {

class TranscriptWriter final : public ScreenListener {
public:
    // Appends to `out`; its owner sends it on.
    explicit TranscriptWriter(std::string& out, std::string_view line_end = "\n")
        : out_(out), line_end_(line_end) {}

    void on_char(std::uint8_t ch) override;
    void on_line_end() override;
    void on_clear() override;

    // Plain output of the endings (the report, "*Break*"): it continues the
    // open row, so blanks before it are kept; CR LF or LF alone ends a line.
    void write_plain(std::string_view text);
    // UTF-8 unless told otherwise: a terminal written in plain text follows
    // its locale's character set.
    void write_glyphs_as(const GlyphEncoding& glyphs) { glyphs_ = glyphs; }
    // The end of the transcript: a row with text on it gets its line end.
    void finish();
    // Writes the blanks held back so far: what follows on the row is written
    // by someone else (a terminal shows an entry after its prompt's blank).
    void write_held_blanks();

private:
    void end_open_row();

    std::string& out_;
    std::string line_end_;
    GlyphEncoding glyphs_;
    std::size_t blanks_ = 0;  // blanks not yet written: dropped if the row ends here
    bool row_has_text_ = false;
};

// The text screen has one listener; the transcript writer and the printer
// echo both listen, in that order.
class ScreenListeners final : public ScreenListener {
public:
    void add(ScreenListener& listener) { listeners_.push_back(&listener); }
    void on_char(std::uint8_t ch) override {
        for (auto* l : listeners_) l->on_char(ch);
    }
    void on_line_end() override {
        for (auto* l : listeners_) l->on_line_end();
    }
    void on_clear() override {
        for (auto* l : listeners_) l->on_clear();
    }
    void on_entry_edited(const EntryLine& line) override {
        for (auto* l : listeners_) l->on_entry_edited(line);
    }
    void on_entry_accepted(const EntryLine& line) override {
        for (auto* l : listeners_) l->on_entry_accepted(line);
    }

private:
    std::vector<ScreenListener*> listeners_;
};

}  // namespace dipcalc
