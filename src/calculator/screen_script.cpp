/*
 * Carries out the script steps that are pure data and marks the start of each numbered step.
 * begin_step stores the site before anything else happens, so whatever the step raises can be
 * reported there.
 */
#include "calculator/screen_script.h"

#include "calculator/second_chance.h"
#include "console/formatted_numbers.h"
#include "console/line_input.h"

namespace dipcalc {

void begin_step(Console& console, ErrorSite site) {
    console.step_site = site;
    break_poll(console);
}

BeforeStep formula_step_hook(Console& console, std::uint16_t segment, int first_number) {
    // The counter lives in the closure, hence mutable: with first_number 26 the calls begin steps
    // 26, 27 and so on. The console is captured by reference and must outlive the hook.
    return [&console, segment, number = first_number]() mutable {
        begin_step(console, ErrorSite{segment, static_cast<std::uint16_t>(number)});
        ++number;
    };
}

void data_step(Console& console, const StepData& step, float& value) {
    TextScreen& screen = console.screen;
    switch (step.kind) {
        case StepKind::set_color: screen.set_color(step.foreground, step.background); return;
        case StepKind::clear_screen: screen.clear_screen(); return;
        case StepKind::print_line: screen.print_line(step.text); return;
        case StepKind::print_text: screen.print_text(step.text); return;
        case StepKind::number: value = input_number(console, step.text); return;
        case StepKind::second_chance: second_chance(console, value, step.column, step.text); return;
        case StepKind::result: print_formatted(screen, step.text, value); return;
        // These need the pass, which this function is not given, so they end in the throw.
        case StepKind::action:
        case StepKind::formula: break;
    }
    throw std::logic_error("not a step of data");
}

}  // namespace dipcalc
