// The text screen written as cells straight into the console, for a console
// that does not interpret VT (Windows before 10, or wine's console on a
// terminal): one WriteConsoleOutputW of the whole screen per frame at the
// top of the console's window, the cursor placed and shown by calls. The
// screen's colour bytes are the console's attributes as they are (the
// foreground in bits 0-3, the background in bits 4-6, on both), so the
// console's own 16-colour palette shows them. The endings' plain output is
// the console's own text output at the screen's cursor, in the screen's
// colours, with the console's wrapping and scrolling. A window smaller
// than 80x24 shows the notice of every host instead, until a frame finds
// it large enough.
#pragma once

#include <windows.h>

#include <array>
#include <string_view>

#include "console/text_screen.h"
#include "terminal/output/display.h"
#include "terminal/output/terminal_size.h"
#include "windows/console_api.h"

namespace dipcalc {

class CellDisplay final : public Display {
public:
    CellDisplay(ConsoleApi& api, HANDLE output, const CONSOLE_CURSOR_INFO& cursor_as_found)
        : api_(api), output_(output), cursor_shape_(cursor_as_found.dwSize) {}

    void show(const TextScreen& screen, bool cursor_visible) override;
    void refresh_size() override {}  // every frame writes the whole screen, where the window now is
    void begin_plain(const TextScreen& screen) override;
    void write_plain(std::string_view text) override;
    void beep() override { api_.write_text(output_, L"\a", 1); }
    void finish() override {}

private:
    // Where the console's window stands in its buffer, and its size.
    void find_window();
    void show_notice();
    void show_cursor(bool visible);

    ConsoleApi& api_;
    HANDLE output_;
    DWORD cursor_shape_;
    COORD origin_{0, 0};
    TerminalSize window_{TextScreen::rows, TextScreen::columns};
    WORD console_colours_ = 7;  // the console's own, for the notice
    int notice_rows_ = 0;       // the rows of the notice shown last; 0: none
    bool wrap_pending_ = false;  // the ending's output starts after a character in column 80
    std::array<CHAR_INFO, TextScreen::rows * TextScreen::columns> cells_{};
};

}  // namespace dipcalc
