/*
 * Runs the coil screen as a numbered script: it reads the wire, the form and the inductance,
 * computes the design, prints four results and turns the menu answer into the next screen. The
 * steps share one CoilPass, each reading what earlier ones left there. The wire is typed as text
 * first, because '#' in its place leads to the wire table. A wire diameter still 0 after its
 * second chance is not let through to the formula, while a form diameter of 0 is.
 */
#include "calculator/coil_screen.h"

#include <array>

#include "calculator/close_wound_coil.h"
#include "calculator/second_chance.h"
#include "calculator/screen_script.h"
#include "console/line_input.h"
#include "console/text_rule.h"
#include "console/numeric.h"

namespace dipcalc {

namespace {

// Made anew for each visit, so the numbers start at 0. The wire entry's text is kept in
// ProgramValues instead and outlives the pass.
struct CoilPass {
    Console& console;
    ProgramValues& values;
    float wire_diameter = 0;      // mils
    float form_diameter = 0;      // inches
    float wanted_inductance = 0;  // microhenries
    // Filled by steps 23 to 33 and read by the result lines after them.
    CoilDesign design{};
    // A float because the answer is read like the other numbers; ScreenOutcome::menu makes the
    // choice from it.
    float choice = 0;
};

using S = Step<CoilPass>;

// Shared by the first question and the one asked again after a refused entry, so both look the
// same.
constexpr std::string_view wire_prompt = "           ENTER:  THE WIRE DIAMETER IN MILS                 =";
constexpr std::string_view non_zero_prompt = "DIAMETER MUST BE NON-ZERO =";
constexpr int second_chance_column = 36;

// Fails in two ways, on text that does not convert and on a number that does not fit a single. In
// both cases wire_diameter keeps its earlier value and the error goes back to the caller.
ErrorNumber convert_wire_entry(CoilPass& p) {
    const TextValue number = text_value(p.values.wire_entry);
    if (number.error != ErrorNumber::none) return number.error;
    const SingleResult stored = single_from_double(number.value);
    if (stored.error == ErrorNumber::none) p.wire_diameter = stored.value;
    return stored.error;
}

// A number in the wire entry that cannot be converted or stored is answered
// as any badly typed number is: the message, "Redo from start" and the
// entry again, rather than ending the program.
void read_wire_diameter(CoilPass& p) {
    for (;;) {
        const ErrorNumber error = convert_wire_entry(p);
        if (error == ErrorNumber::none) return;
        refuse_entry(p.console.screen, error);
        // The new text replaces the old in ProgramValues, so a '#' typed at this second asking is
        // still found by step 15.
        p.values.wire_entry = input_text(p.console, wire_prompt);
    }
}

// Every way into this screen comes from a point where white on black was
// the last colour set, so the first clear leaves the screen black.
constexpr std::array coil_script{
    /* 1 */ S::clear(),
    /* 2 */ S::color(15, 0),
    /* 3 */ S::line(""),
    /* 4 */ S::line(""),
    /* 5 */ S::color(15, 4),
    /* 6 */ S::line("  * * * * * * * * * * * * * DESIGN A CLOSE WOUND COIL * * * * * * * * * * * * * "),
    /* 7 */ S::color(15, 0),
    /* 8 */ S::line(""),
    /* 9 */ S::line(""),
    /* 10 */ S::color(15, 1),
    /* 11 */ S::line("                                     Enter '#' for wire table                   "),
    /* 12 */ S::color(15, 0),
    /* 13 */ S::act([](CoilPass& p) -> StepResult {
        // Read as text and not as a number, so that '#' can be typed here too.
        p.values.wire_entry = input_text(p.console, wire_prompt);
        return std::nullopt;
    }),
    /* 14 */ S::act([](CoilPass& p) -> StepResult {
        // Once this step is through, wire_diameter holds the converted entry, since the loop ends
        // only on a conversion without error.
        read_wire_diameter(p);
        return std::nullopt;
    }),
    /* 15 */ S::act([](CoilPass& p) -> StepResult {
        // Only '#' by itself counts; an entry such as \"#12\" goes on as a diameter. The test has
        // to stand before step 16, which would otherwise ask for a diameter other than zero from
        // someone who wants the table.
        if (p.values.wire_entry == "#") return ScreenOutcome::of(ScreenOutcome::Kind::wire_table);
        return std::nullopt;
    }),
    // The second chance takes a number only; the wire entry keeps the first text.
    /* 16 */ S::second_chance_for(&CoilPass::wire_diameter, second_chance_column, non_zero_prompt),
    /* 17 */ S::act([](CoilPass& p) { return restart_if_zero(p.wire_diameter); }),
    /* 18 */ S::line(""),
    /* 19 */ S::number(&CoilPass::form_diameter, "                   THE DIAMETER OF THE COIL FORM IN INCHES   ="),
    // Whatever the second chance gives, zero included, is used.
    /* 20 */ S::second_chance_for(&CoilPass::form_diameter, second_chance_column, non_zero_prompt),
    /* 21 */ S::line(""),
    /* 22 */ S::number(&CoilPass::wanted_inductance, "                   THE DESIRED INDUCTANCE IN MICROHENRYS     ="),
    /* 23 to 33 */ S::formula_of(11, [](CoilPass& p, const BeforeStep& before_each_step) {
        // The three entries are all floats, so the compiler would not notice two of them swapped:
        // the order must stay wire, form, inductance. The design is assigned as a whole after the
        // formula's last step, and before_each_step is passed on so that the script follows each
        // of the eleven.
        p.design = close_wound_coil(CoilEntries{p.wire_diameter, p.form_diameter, p.wanted_inductance},
                                    before_each_step);
    }),
    /* 34 */ S::line(""),
    /* 35 */ S::color(15, 5),
    /* 36 */ S::result("                   THE NUMBER OF CLOSE WOUND TURNS IS ... ####.##               ",
                         [](const CoilPass& p) { return p.design.turns; }),
    /* 37 */ S::color(15, 6),
    /* 38 */ S::result("                   THE LENGTH OF WIRE REQUIRED IS ... ####.## INCHES            ",
                         [](const CoilPass& p) { return p.design.wire_length_in; }),
    /* 39 */ S::result("                   OR ... ###.## FEET                                           ",
                         [](const CoilPass& p) { return p.design.wire_length_ft; }),
    /* 40 */ S::result("                   THE COILS LENGTH WILL BE ... ###.## INCHES                   ",
                         [](const CoilPass& p) { return p.design.coil_length; }),
    /* 41 */ S::line(""),
    /* 42 */ S::color(15, 0),
    /* 43 */ S::line("          CHOOSE:  1.) ANOTHER CALCULATION"),
    /* 44 */ S::line("                   2.) GO TO THE WIRE TABLE"),
    /* 45 */ S::line("                   3.) GO TO THE MAIN PROGRAM"),
    /* 46 */ S::line("                   4.) QUIT - EXIT PROGRAM"),
    /* 47 */ S::line(""),
    /* 48 */ S::text_only("                                                        ENTER CHOICE 1-4"),
    /* 49 */ S::number(&CoilPass::choice, ""),
    /* 50 */ S::act([](CoilPass& p) -> StepResult { return ScreenOutcome::menu(p.choice); }),
};
// The array has 40 entries, but the formula's single entry counts as eleven steps, which makes 39
// + 11 = 50. A change to the formula's length has to be made in its count and in the numbers after
// it as well.
static_assert(numbered_steps<CoilPass>(coil_script) == 50);

}  // namespace

// The console and the program's values are held by reference, so what the steps write to the wire
// entry is there for the caller after the screen ends.
ScreenOutcome run_coil_screen(Console& console, ProgramValues& values) {
    CoilPass pass{console, values};
    return run_script<CoilPass>(console, coil_segment, coil_script, pass);
}

}  // namespace dipcalc
