// The text screen drawn on the page's terminal: the renderer's own bytes, so
// the page shows what a terminal shows. The grid is always 80x25 (a resize of
// the window changes the size of the characters only), and the VGA colours
// are sent as 24-bit colour.
#pragma once

#include <string>

#include "terminal/output/display.h"
#include "terminal/output/renderer.h"

namespace dipcalc {

class PageDisplay final : public Display {
public:
    void show(const TextScreen& screen, bool cursor_visible) override;
    void refresh_size() override { renderer_.invalidate(); }
    void begin_plain(const TextScreen& screen) override;
    void write_plain(std::string_view text) override;
    void beep() override;
    void finish() override { flush(); }

    // Bytes outside the screen model: modes switched at the start and back at the end.
    void send(std::string_view bytes);

private:
    void flush();

    Renderer renderer_{ColorMode::truecolor, {TextScreen::rows, TextScreen::columns}};
    std::string pending_;
};

}  // namespace dipcalc
