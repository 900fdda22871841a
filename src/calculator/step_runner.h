// Walks a screen's script: before every numbered step it records the step's
// site in the console (so a failing entry or menu answer reports where it
// happened) and runs the break poll; a formula step gets the same for each of
// its own numbered steps.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

#include "calculator/screen_script.h"
#include "console/console.h"
#include "console/endings.h"

namespace dipcalc {

// The site of a step: one segment per screen, the step number as offset.
constexpr std::uint16_t dipole_segment = 0x0D10;
constexpr std::uint16_t coil_segment = 0x0C01;
constexpr std::uint16_t wire_table_segment = 0x0A36;
constexpr std::uint16_t closing_segment = 0x0E0D;

// Records the site of the step about to run, then the break poll.
void begin_step(Console& console, ErrorSite site);

// The hook a formula runs before each of its steps: the k-th call begins
// step first_number + k of the screen.
BeforeStep formula_step_hook(Console& console, std::uint16_t segment, int first_number);

// The drawing steps: set_color, clear_screen, print_line, print_text.
void draw_step(TextScreen& screen, StepKind kind, int foreground, int background,
               std::string_view text);

template <class Pass>
ScreenOutcome run_script(Console& console, std::uint16_t segment,
                         std::span<const Step<Pass>> script, Pass& pass) {
    int number = 1;
    for (const auto& step : script) {
        StepResult result;
        if (step.kind == StepKind::formula) {
            step.formula(pass, formula_step_hook(console, segment, number));
        } else {
            begin_step(console, ErrorSite{segment, static_cast<std::uint16_t>(number)});
            if (step.kind == StepKind::action) {
                result = step.action(pass);
            } else {
                draw_step(console.screen, step.kind, step.foreground, step.background, step.text);
            }
        }
        if (result) return *result;
        number += step.span;
    }
    throw std::logic_error("a screen script ended without handing back an outcome");
}

}  // namespace dipcalc
