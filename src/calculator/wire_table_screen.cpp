/*
 * Shows the wire table and waits for a number entry before going back to the coil screen. The
 * layout is a constant list of steps that the script runner works through in order, with one pass
 * object carrying the console and the program values into the steps that need them. Colour steps
 * come before the lines they paint, so their order matters.
 */
#include "calculator/wire_table_screen.h"

#include <array>

#include "calculator/screen_script.h"
#include "calculator/wire_gauges.h"
#include "console/line_input.h"

namespace dipcalc {

namespace {

// What the action steps share during one showing of the screen. The console and the values are
// references, so changes made through them outlive the pass.
struct WireTablePass {
    Console& console;
    ProgramValues& values;
    float table_reply = 0;  // read and never used
};

using S = Step<WireTablePass>;

// Blanks only: what shows is the background colour in force, so the bar belongs after the step
// that sets it.
constexpr std::string_view blue_bar =
    "                                                                                ";

// The k-th table line: gauge k on the left, gauge k + 16 on the right.
template <std::size_t k>
constexpr S gauge_line() {
    // k must lie in 1 to 16: k = 1 pairs elements 0 and 16 (gauges 1 and 17), k = 16 pairs
    // elements 15 and 31 (gauges 16 and 32), the last of the array.
    return S::act([](WireTablePass& p) -> StepResult {
        p.console.screen.print_line(wire_table_line(wire_gauges[k - 1], wire_gauges[k + 15]));
        return std::nullopt;
    });
}

// White on black is in force on every way into this screen.
constexpr std::array wire_table_script{
    /* 1 */ S::clear(),
    /* 2 */ S::color(15, 4),
    /* 3 */ S::line("  * * * * * * * * * * * * * AWG COPPER-WIRE SIZE TABLE * * * * * * * * * * * *  "),
    /* 4 */ S::color(15, 1),
    /* 5 */ S::line(blue_bar),
    /* 6 */ S::line("  WIRE SIZE   DIAMETER    DIAMETER     \xB3     WIRE SIZE    DIAMETER    DIAMETER  "),
    /* 7 */ S::line("    (AWG)     IN MILS     IN MILS      \xB3       (AWG)      IN MILS     IN MILS   "),
    /* 8 */ S::line("              (BARE)      (COATED)     \xB3                  (BARE)      (COATED)  "),
    /* 9 */ gauge_line<1>(),   gauge_line<2>(),  gauge_line<3>(),  gauge_line<4>(),
    /* 13 */ gauge_line<5>(),  gauge_line<6>(),  gauge_line<7>(),  gauge_line<8>(),
    /* 17 */ gauge_line<9>(),  gauge_line<10>(), gauge_line<11>(), gauge_line<12>(),
    /* 21 */ gauge_line<13>(), gauge_line<14>(), gauge_line<15>(), gauge_line<16>(),
    /* 25 */ S::line(blue_bar),
    /* 26 */ S::color(15, 0),
    /* 27 */ S::text_only("                                                            PRESS <ENTER>"),
    /* 28 */ S::act([](WireTablePass& p) -> StepResult {
        p.table_reply = input_number(p.console, "");
        // A "#" left in the wire entry is emptied before control returns to the coil screen;
        // another entry is kept.
        if (p.values.wire_entry == "#") p.values.wire_entry.clear();
        return ScreenOutcome::of(ScreenOutcome::Kind::back_to_coil);
    }),
};
// Each gauge line counts as one step: 8 before the table, 16 in it and 4 after it.
static_assert(numbered_steps<WireTablePass>(wire_table_script) == 28);

}  // namespace

ScreenOutcome run_wire_table_screen(Console& console, ProgramValues& values) {
    WireTablePass pass{console, values};
    return run_script<WireTablePass>(console, wire_table_segment, wire_table_script, pass);
}

}  // namespace dipcalc
