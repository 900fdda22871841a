// Bytes and time of drawing the dipole screen on a terminal: the screen as
// the calculator leaves it at the main menu after the typical entries, drawn
// whole by the renderer, against the least any renderer must send (every
// visible glyph once plus one colour change per run of colour; blanks on
// black at the ends of a row are not visible), and the time
// of one full redraw. Also the bytes of echoing one typed character.
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>

#include "calculator/program_flow.h"
#include "console/console.h"
#include "console/cp437.h"
#include "terminal/output/renderer.h"

namespace {

using namespace dipcalc;

// Types the typical pass and stops the flow at the main menu's wait.
class MenuStop : public ConsoleDevice {
public:
    struct Stopped {};
    void collect_input() override {}
    void wait_for_input(const TextScreen& screen, bool) override {
        if (lines_.empty()) {
            shown = screen;
            throw Stopped{};
        }
        for (char c : lines_.front()) keys_.push_back(KeyEvent::of_byte(static_cast<std::uint8_t>(c)));
        lines_.pop_front();
    }
    std::optional<Request> take_request() override { return std::nullopt; }
    const KeyEvent* peek_key() override { return keys_.empty() ? nullptr : &keys_.front(); }
    std::optional<KeyEvent> take_key() override {
        if (keys_.empty()) return std::nullopt;
        KeyEvent k = keys_.front();
        keys_.pop_front();
        return k;
    }
    bool groups_typed_ahead() const override { return true; }
    void set_pause_mode(bool) override {}
    void set_printer_echo(bool) override {}
    void beep() override {}

    TextScreen shown;

private:
    std::deque<std::string> lines_{"50\r", "10\r", "0.0641\r", "7.15\r"};
    std::deque<KeyEvent> keys_;
};

TextScreen dipole_screen_at_menu() {
    TextScreen screen;
    MenuStop device;
    ErrorSite step_site;
    Console console(screen, device, step_site);
    try {
        run_program_flow(console);
    } catch (const MenuStop::Stopped&) {
    } catch (const ProgramEnding&) {
        std::fputs("the flow ended before the main menu\n", stderr);
    }
    return device.shown;
}

// Every visible glyph once, one colour change per run, in drawing order. A
// row counts from its first cell that shows (a glyph, or a background that is
// not black) to its last, the blanks between included; a blank changes only
// the background.
std::size_t least_bytes(const TextScreen& screen, ColorMode mode, int rows) {
    const auto shows = [](const Cell& cell) { return cell.ch != ' ' || (cell.attr & 0x70) != 0; };
    std::string glyphs;
    std::string colours;
    std::optional<std::uint8_t> last;
    for (int r = 1; r <= rows; ++r) {
        int first = 0;
        int final = 0;
        for (int c = 1; c <= TextScreen::columns; ++c) {
            if (!shows(screen.cell(r, c))) continue;
            if (first == 0) first = c;
            final = c;
        }
        for (int c = first; first > 0 && c <= final; ++c) {
            const Cell& cell = screen.cell(r, c);
            const bool blank_alike = last && cell.ch == ' ' && (cell.attr & 0x70) == (*last & 0x70);
            if (!blank_alike) {
                append_sgr(colours, mode, last, cell.attr);
                last = cell.attr;
            }
            append_cp437_utf8(glyphs, cell.ch);
        }
    }
    return glyphs.size() + colours.size();
}

void measure(const TextScreen& screen, ColorMode mode, const char* name) {
    Renderer renderer(mode, {25, 80});
    std::string first;
    renderer.frame(screen, true, first);
    const std::size_t least = least_bytes(screen, mode, 25);

    constexpr int redraws = 2000;
    std::string out;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < redraws; ++i) {
        out.clear();
        renderer.invalidate();
        renderer.frame(screen, true, out);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double us = std::chrono::duration<double, std::micro>(elapsed).count() / redraws;

    TextScreen typed = screen;
    typed.put_char('4');
    std::string echo;
    renderer.frame(typed, true, echo);

    std::printf("dipole screen, %s: full draw %zu bytes, least %zu bytes, ratio %.3f\n", name, first.size(),
                least, static_cast<double>(first.size()) / static_cast<double>(least));
    std::printf("dipole screen, %s: full redraw %.1f us (mean of %d)\n", name, us, redraws);
    std::printf("dipole screen, %s: echo of one typed character %zu bytes (limit 16)\n", name, echo.size());
}

}  // namespace

int main() {
    const TextScreen screen = dipole_screen_at_menu();
    measure(screen, ColorMode::ansi16, "16 colours");
    measure(screen, ColorMode::truecolor, "24-bit colour");
    return 0;
}
