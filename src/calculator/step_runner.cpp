/*
 * Marks the start of each numbered step and draws the steps that only touch the screen. The site
 * is recorded before the break poll, so it already names the new step while the poll runs.
 */
#include "calculator/step_runner.h"

namespace dipcalc {

void begin_step(Console& console, ErrorSite site) {
    console.step_site = site;
    break_poll(console);
}

BeforeStep formula_step_hook(Console& console, std::uint16_t segment, int first_number) {
    // Each call advances the captured number by one, keeping formula steps in line with the
    // script's numbering.
    return [&console, segment, number = first_number]() mutable {
        begin_step(console, ErrorSite{segment, static_cast<std::uint16_t>(number)});
        ++number;
    };
}

void draw_step(TextScreen& screen, StepKind kind, int foreground, int background,
               std::string_view text) {
    switch (kind) {
        case StepKind::set_color: screen.set_color(foreground, background); return;
        case StepKind::clear_screen: screen.clear_screen(); return;
        case StepKind::print_line: screen.print_line(text); return;
        case StepKind::print_text: screen.print_text(text); return;
        case StepKind::action:
        case StepKind::formula: break;
    }
    throw std::logic_error("not a drawing step");
}

}  // namespace dipcalc
