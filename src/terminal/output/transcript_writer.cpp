#include "terminal/output/transcript_writer.h"

#include "terminal/output/transcript_writer.h"

namespace dipcalc {

void TranscriptWriter::on_char(std::uint8_t ch) {
    if (ch == ' ') {
        ++blanks_;
        return;
    }
    out_.append(blanks_, ' ');
    blanks_ = 0;
    glyphs_.append(out_, ch);
    row_has_text_ = true;
}

void TranscriptWriter::on_line_end() {
    blanks_ = 0;
    row_has_text_ = false;
    out_ += line_end_;
}

void TranscriptWriter::end_open_row() {
    if (row_has_text_) on_line_end();
    blanks_ = 0;
}

void TranscriptWriter::on_clear() {
    end_open_row();
    out_ += '\f';
}

void TranscriptWriter::write_plain(std::string_view text) {
    for (const char c : text) {
        // The LF of CR LF ends the line; a lone CR has no place in a text file.
        if (c == '\r') continue;
        if (c == '\n') {
            on_line_end();
        } else {
            on_char(static_cast<std::uint8_t>(c));
        }
    }
}

void TranscriptWriter::finish() { end_open_row(); }

void TranscriptWriter::write_held_blanks() {
    if (blanks_ == 0) return;
    out_.append(blanks_, ' ');
    blanks_ = 0;
    row_has_text_ = true;  // the row is no longer empty on the terminal
}

}  // namespace dipcalc
