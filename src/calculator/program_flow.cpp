/*
 * Drives the calculator as a state machine: run_screen runs the current screen, next_screen looks
 * its outcome up in the transitions table, and the loop in run_program_flow moves on to the
 * result. A menu outcome takes a detour through menu_rule, which picks from the table of the menu
 * that was shown. An empty result means the end of the program.
 */
#include "calculator/program_flow.h"

#include <stdexcept>

#include "calculator/closing_screen.h"
#include "calculator/coil_screen.h"
#include "calculator/dipole_screen.h"
#include "calculator/menu_rule.h"
#include "calculator/program_values.h"
#include "calculator/wire_table_screen.h"
#include "console/console.h"
#include "console/numeric.h"

namespace dipcalc {

// The conversion error is tested before the value is used. An answer of 2 at the coil menu reads
// index 1, the wire table; 0 or 7 falls through to the menu's otherwise screen.
ScreenId menu_rule(const MenuTable& menu, float choice, ErrorSite site) {
    const IntegerResult answer = round_to_integer(choice);
    if (answer.error != ErrorNumber::none) raise_error(answer.error, site);
    if (answer.value < 0 || answer.value > 255) raise_error(ErrorNumber::illegal_function_call, site);
    if (answer.value >= 1 && answer.value <= 4) return menu.answers[static_cast<std::size_t>(answer.value - 1)];
    return menu.otherwise;
}

namespace {

using Kind = ScreenOutcome::Kind;

// Where a trigger leads: a fixed screen, the menu rule with a menu's table,
// or the normal end of the program.
struct Target {
    // Decides which of the two fields below counts: screen for a fixed screen, menu for a menu
    // table, neither for the end.
    enum class Way : std::uint8_t { screen, menu, end } way;
    ScreenId screen = ScreenId::dipole;
    // Points at a constant menu table and owns nothing; null unless way is menu, the one case that
    // dereferences it.
    const MenuTable* menu = nullptr;
};

constexpr Target to(ScreenId screen) { return Target{Target::Way::screen, screen, nullptr}; }
constexpr Target by_menu(const MenuTable& menu) { return Target{Target::Way::menu, ScreenId::dipole, &menu}; }
constexpr Target program_end() { return Target{Target::Way::end, ScreenId::dipole, nullptr}; }

struct Transition {
    ScreenId from;
    Kind trigger;
    Target target;
};

// Each pair of screen and trigger appears once. A screen that gains a new outcome needs a row
// here, or next_screen throws.
constexpr Transition transitions[] = {
    {ScreenId::dipole, Kind::restart, to(ScreenId::dipole)},
    {ScreenId::dipole, Kind::menu_answer, by_menu(main_menu)},
    {ScreenId::coil, Kind::wire_table, to(ScreenId::wire_table)},
    {ScreenId::coil, Kind::restart, to(ScreenId::coil)},
    {ScreenId::coil, Kind::menu_answer, by_menu(coil_menu)},
    {ScreenId::wire_table, Kind::back_to_coil, to(ScreenId::coil)},
    {ScreenId::closing, Kind::end, program_end()},
};

ScreenOutcome run_screen(ScreenId screen, Console& console, ProgramValues& values) {
    switch (screen) {
        case ScreenId::dipole: return run_dipole_screen(console);
        case ScreenId::coil: return run_coil_screen(console, values);
        case ScreenId::wire_table: return run_wire_table_screen(console, values);
        case ScreenId::closing: return run_closing_screen(console);
    }
    // Reached only by a value that is none of the four enumerators.
    throw std::logic_error("unknown screen");
}

}  // namespace

std::optional<ScreenId> next_screen(ScreenId from, const ScreenOutcome& outcome, ErrorSite site) {
    for (const Transition& t : transitions) {
        if (t.from != from || t.trigger != outcome.kind) continue;
        switch (t.target.way) {
            case Target::Way::screen: return t.target.screen;
            case Target::Way::menu: return menu_rule(*t.target.menu, outcome.choice, site);
            case Target::Way::end: return std::nullopt;
        }
    }
    throw std::logic_error("a screen handed back an outcome it has no transition for");
}

void run_program_flow(Console& console) {
    // Made outside the loop so that the wire entry survives the change between the coil screen and
    // the wire table.
    ProgramValues values;
    ScreenId screen = ScreenId::dipole;
    for (;;) {
        const ScreenOutcome outcome = run_screen(screen, console, values);
        // A menu answer out of range is reported at the step that handed it back.
        const std::optional<ScreenId> next = next_screen(screen, outcome, console.step_site);
        // Leaves the loop by a ProgramEnding, so the dereference below always finds a screen.
        if (!next) end_program();
        screen = *next;
    }
}

}  // namespace dipcalc
