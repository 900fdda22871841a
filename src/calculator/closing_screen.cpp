/*
 * Plays a six-step script that clears the screen, moves down four empty lines and prints the
 * banner, the last step also giving the outcome that ends the program.
 */
#include "calculator/closing_screen.h"

#include <array>

#include "calculator/screen_script.h"

namespace dipcalc {

namespace {

struct ClosingPass {
    Console& console;
};

using S = Step<ClosingPass>;

// White on black is in force whenever a menu answer leads here.
constexpr std::array closing_script{
    /* 1 */ S::clear(),
    /* 2 */ S::line(""),
    /* 3 */ S::line(""),
    /* 4 */ S::line(""),
    /* 5 */ S::line(""),
    /* 6 */ S::act([](ClosingPass& p) -> StepResult {
        // The banner is printed before the outcome is returned, since the outcome leaves the
        // script.
        p.console.screen.print_line("                     * * * * * PROGRAM COMPLETED * * * * * * *");
        return ScreenOutcome::of(ScreenOutcome::Kind::end);
    }),
};
// A step added or dropped stops the build here until the count, and with it the numbering beside
// the steps, is brought up to date.
static_assert(numbered_steps<ClosingPass>(closing_script) == 6);

}  // namespace

ScreenOutcome run_closing_screen(Console& console) {
    ClosingPass pass{console};
    return run_script<ClosingPass>(console, closing_segment, closing_script, pass);
}

}  // namespace dipcalc
