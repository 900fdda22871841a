/*
 * Runs the dipole screen as a constexpr table of steps that run_script walks from top to bottom
 * over one DipolePass. The entry steps fill A, B, D and F, the formula step turns them into L, and
 * the result and check steps read them back. A, D and F get a second chance on zero and restart
 * the screen on another zero, while a zero B goes on into the formula. The last step hands back
 * the typed menu number, which ends the walk.
 */
#include "calculator/dipole_screen.h"

#include <array>

#include "calculator/loading_coil_inductance.h"
#include "calculator/screen_script.h"
#include "calculator/second_chance.h"

namespace dipcalc {

namespace {

// The working values of one walk, made anew on each call, so a restart begins with zeros. The
// console is held here because action steps receive nothing but the pass.
struct DipolePass {
    Console& console;
    float A = 0;  // overall length, feet
    float B = 0;  // from a coil to the centre, feet
    float D = 0;  // conductor diameter, inches
    float F = 0;  // frequency, MHz
    float L = 0;  // inductance of each coil, microhenries
    // Stays an unrounded single here; rounding and the range test happen in the menu rule once the
    // screen has handed it back.
    float choice = 0;
};

using S = Step<DipolePass>;

// The full-wave check's colour: the row below the note is otherwise blank.
constexpr int check_foreground = 14;
constexpr int check_background = 0;

// The blank row below the note, or the full-wave check's line on it when
// the host checks the design.
StepResult full_wave_check_row(DipolePass& p) {
    TextScreen& screen = p.console.screen;
    const auto row = p.console.device.full_wave_check(screen, DesignedDipole{p.A, p.B, p.D, p.F, p.L});
    if (!row) {
        // Without a row the line is still printed, so the menu below starts on the same row either
        // way.
        screen.print_line("");
        return std::nullopt;
    }
    screen.set_color(check_foreground, check_background);
    screen.print_line(*row);
    // Back to the colours of step 47, since the menu lines that follow set none of their own.
    screen.set_color(15, 0);
    return std::nullopt;
}

// A zero's second chance is prompted so that it ends in column 64 as the
// first prompt did.
constexpr std::array dipole_script{
    /* 1 */ S::color(15, 0),
    /* 2 */ S::clear(),
    /* 3 */ S::line(""),
    /* 4 */ S::color(15, 4),
    /* 5 */ S::line("  * * * * * * * * * * * LOADED DIPOLE ANTENNA PROGRAM * * * * * * * * * * * *  "),
    /* 6 */ S::line("  * * * * * * * * * * * * * * * *  BY TAVIK * * * * * * * * * * * * * * * * *  "),
    /* 7 */ S::color(15, 1),
    /* 8 */ S::line(""),
    /* 9 */ S::line("          <------------------------- A -------------------------->             "),
    /* 10 */ S::line("                       <----- B ---->                                          "),
    /* 11 */ S::line("          \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4-|////|\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                   "  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4|////|\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4             "),
    /* 12 */ S::line("                    COIL L                 D= DIAMETER OF ANTENNA WIRE         "),
    /* 13 */ S::color(15, 0),
    /* 14 */ S::line(""),
    /* 15 */ S::number(&DipolePass::A, "           ENTER:    A = LENGTH IN FEET (LESS THAN 1/2 WAVE)    "),
    /* 16 */ S::second_chance_for(&DipolePass::A, 38, "LENGTH  MUST BE NON-ZERO = "),
    /* 17 */ S::act([](DipolePass& p) { return restart_if_zero(p.A); }),
    /* 18 */ S::number(&DipolePass::B, "                     B = LENGTH IN FEET                         "),
    /* 19 */ S::number(&DipolePass::D, "                     D = DIAMETER OF WIRE OR TUBING IN INCHES   "),
    /* 20 */ S::second_chance_for(&DipolePass::D, 37, "DIAMETER MUST BE NON-ZERO = "),
    /* 21 */ S::act([](DipolePass& p) { return restart_if_zero(p.D); }),
    /* 22 */ S::number(&DipolePass::F, "                     FREQUENCY IN MHz.                          "),
    /* 23 */ S::second_chance_for(&DipolePass::F, 36, "FREQUENCY MUST BE NON-ZERO = "),
    /* 24 */ S::act([](DipolePass& p) { return restart_if_zero(p.F); }),
    /* 25 */ S::line(""),
    /* 26 to 42 */ S::formula_of(17, [](DipolePass& p, const BeforeStep& before_each_step) {
        // The hook passed on numbers the formula's steps 26 to 42 on this screen. L is assigned
        // after the last of them, so a step that raises an error leaves p.L as it was.
        p.L = loading_coil_inductance(DipoleEntries{p.A, p.B, p.D, p.F}, before_each_step).L();
    }),
    /* 43 */ S::color(15, 5),
    /* 44 */ S::result("                     THE INDUCTANCE FOR EACH COIL IS ...  (L=) #####.## uHy    ",
                         [](const DipolePass& p) { return p.L; }),
    /* 45 */ S::color(15, 1),
    /* 46 */ S::line("                     (NEGATIVE VALUES OF L INDICATE THE VALUE OF A IS TOO LONG)"),
    /* 47 */ S::color(15, 0),
    /* 48 */ S::act(full_wave_check_row),
    /* 49 */ S::line("          CHOOSE:  1.) ANOTHER CALCULATION"),
    /* 50 */ S::line("                   2.) DESIGN A CLOSE WOUND LOADING COIL"),
    /* 51 */ S::line("                   3.) AWG COPPER-WIRE SIZE TABLE (#1-32)"),
    /* 52 */ S::line("                   4.) QUIT - EXIT PROGRAM"),
    /* 53 */ S::line(""),
    // The text invites two answers although the menu offers and takes four.
    /* 54 */ S::text_only("                                             CHOOSE 1 OR 2:"),
    /* 55 */ S::number(&DipolePass::choice, ""),
    /* 56 */ S::act([](DipolePass& p) -> StepResult { return ScreenOutcome::menu(p.choice); }),
};
// The 39 entries of one step plus the formula's 17 make 56. An entry added or dropped without
// adjusting the count stops the build here, before error sites drift from the numbers in the
// script.
static_assert(numbered_steps<DipolePass>(dipole_script) == 56);

}  // namespace

ScreenOutcome run_dipole_screen(Console& console) {
    DipolePass pass{console};
    return run_script<DipolePass>(console, dipole_segment, dipole_script, pass);
}

}  // namespace dipcalc
