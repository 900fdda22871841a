// The text screen on a terminal that cannot address the cursor (TERM=dumb
// and the like): written as a transcript is, with CR LF line ends, and never
// an escape sequence. The bell still rings.
//
// A transcript shows an entry only once it is accepted, but here the user
// must see what they type. So while an entry waits for keys, the line the
// line editor last told is echoed after its prompt (EntryEcho), edits
// included. When the line is accepted, the echo is brought to the accepted
// line, which the terminal then shows as the transcript would. This display
// listens in front of the transcript writer to do that.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "terminal/output/displays.h"
#include "terminal/output/output_channel.h"
#include "terminal/output/transcript_writer.h"

namespace dipcalc {

// An entry shown as it is typed on a terminal that cannot address the
// cursor: the bytes of the line are written after its prompt, rows ending
// with CR LF where the screen's rows end. When the line changes, the
// terminal backs up with backspaces to the first byte that differs, writes
// the rest, and blanks out what is left over. A backspace cannot reach into
// the row above, nor leave column 80 reliably (terminals disagree about
// where the cursor stands after the last column), so such a change shows the
// whole line again on a fresh row, set in to the column where it starts.
class EntryEcho {
public:
    // A new entry whose first byte goes to `start_column` (81: the row after).
    void begin(int start_column);
    // Brings the terminal from what it shows of the entry to `line` (code
    // page 437 bytes), appending the bytes that do so to `out`.
    void show(std::string_view line, std::string& out);

    std::string_view shown() const { return shown_; }
    void write_glyphs_as(const GlyphEncoding& glyphs) { glyphs_ = glyphs; }
    // A row of the screen ends before this byte of the line.
    bool wraps_before(std::size_t index) const;
    // The line ends in column 80 and the terminal's cursor already stands at
    // the start of the next row (a byte typed there was taken back): the line
    // end after the entry is made.
    bool row_ended() const { return after_wrap_ && wraps_before(shown_.size()); }

private:
    int column_of(std::size_t index) const;
    std::size_t row_of(std::size_t index) const;
    bool can_back_up_to(std::size_t index) const;
    void start_again(std::string& out);
    void write_from(std::string_view line, std::size_t index, std::string& out);

    GlyphEncoding glyphs_;
    int start_column_ = 1;
    std::string shown_;
    bool after_wrap_ = false;  // the cursor stands at the start of the row of byte shown_.size()
};

class DumbTerminalDisplay final : public Display, public ScreenListener {
public:
    DumbTerminalDisplay(OutputChannel& out, TranscriptWriter& writer) : out_(out), writer_(writer) {}

    // UTF-8 unless told otherwise: the terminal's locale may have another character set.
    void write_glyphs_as(const GlyphEncoding& glyphs) {
        echo_.write_glyphs_as(glyphs);
        writer_.write_glyphs_as(glyphs);
    }

    void show(const TextScreen& screen, bool cursor_visible) override;
    void refresh_size() override {}
    void begin_plain(const TextScreen&) override { out_.flush(); }
    void write_plain(std::string_view text) override;
    void beep() override;
    void finish() override;

    void on_char(std::uint8_t ch) override;
    void on_line_end() override;
    void on_clear() override;
    void on_entry_edited(const EntryLine& line) override;
    void on_entry_accepted(const EntryLine& line) override;

private:
    OutputChannel& out_;
    TranscriptWriter& writer_;
    EntryEcho echo_;
    bool editing_ = false;     // an entry is being edited
    bool entry_open_ = false;  // and the terminal shows its echo
    int entry_start_column_ = 1;
    std::string entry_line_;
    // The echo of the accepted line left the cursor on the next row: the
    // line end after the entry is made already.
    bool row_already_ended_ = false;
};

}  // namespace dipcalc
