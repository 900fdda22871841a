// The text screen on a terminal that cannot address the cursor (TERM=dumb
// and the like): written as a transcript is, with CR LF line ends, and never
// an escape sequence. The bell still rings.
//
// A transcript shows an entry only once it is accepted, but here the user
// must see what they type. So while an entry waits for keys, the line as
// the screen model holds it is echoed after its prompt (EntryEcho), edits
// included. When the line is accepted the line editor hands the finished
// line to the listeners as usual; the echo is first brought to that line,
// and the part the terminal already shows is not written again. This
// display listens in front of the transcript writer to do that.
#pragma once

#include <deque>

#include "console/text_screen.h"
#include "terminal/display.h"
#include "terminal/entry_echo.h"
#include "terminal/entry_on_screen.h"
#include "terminal/output_channel.h"
#include "terminal/transcript_writer.h"

namespace dipcalc {

class PlainTerminalDisplay final : public Display, public ScreenListener {
public:
    PlainTerminalDisplay(OutputChannel& out, TranscriptWriter& writer, const TextScreen& screen)
        : out_(out), writer_(writer), screen_(screen) {}

    void show(const TextScreen& screen, bool cursor_visible) override;
    void refresh_size() override {}
    void begin_plain(const TextScreen&) override { out_.flush(); }
    void write_plain(std::string_view text) override;
    void beep() override;
    void finish() override;

    void on_char(std::uint8_t ch) override;
    void on_line_end() override;
    void on_clear() override;

private:
    static constexpr int line_end = -1;  // in the finished line's events, beside its bytes

    void open_entry();
    void settle_entry();
    bool already_shown(int event);

    OutputChannel& out_;
    TranscriptWriter& writer_;
    const TextScreen& screen_;
    ScreenPlace next_output_;  // where the next output goes, and so an entry starts
    EntryEcho echo_;
    bool entry_open_ = false;
    std::deque<int> shown_events_;  // the finished line's events the echo already made
};

}  // namespace dipcalc
