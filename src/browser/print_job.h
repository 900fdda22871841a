// Printer echo in the page: while Ctrl+PrtSc has it on, every character the
// console writes gathers in one print job, a line end as CR LF as a printer
// gets it. When the echo is switched off, or the program ends, the page
// offers the job as a text file to save; it prints nothing by itself. A job
// that holds no text is not offered.
#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.h"

namespace dipcalc {

class PrintJob final : public ScreenListener {
public:
    void start();
    // Ends the job and hands its text to the page.
    void stop();
    bool on() const { return on_; }

    void on_char(std::uint8_t ch) override;
    void on_line_end() override;
    void on_clear() override {}
    // The endings' plain output: CR, LF and CR LF are each one line end.
    void write_plain(std::string_view text);

    const std::string& text() const { return text_; }

private:
    bool on_ = false;
    bool after_cr_ = false;
    std::string text_;  // UTF-8
};

}  // namespace dipcalc
