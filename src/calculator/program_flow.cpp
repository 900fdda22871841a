#include "calculator/program_flow.h"

#include "console/console.h"
#include "console/endings.h"

namespace dipcalc {

// Placeholder until the screens land: draws the dipole screen's banner and picture.
void run_program_flow(Console& console) {
    TextScreen& s = console.screen;
    s.set_color(15, 0);
    s.clear_screen();
    s.print_line("");
    s.set_color(15, 4);
    s.print_line("  * * * * * * * * * * * LOADED DIPOLE ANTENNA PROGRAM * * * * * * * * * * * *  ");
    s.print_line("  * * * * * * * * * * * * * * * *  BY TAVIK * * * * * * * * * * * * * * * * *  ");
    s.set_color(15, 1);
    s.print_line("");
    s.print_line("          <------------------------- A -------------------------->             ");
    s.print_line("                       <----- B ---->                                          ");
    s.print_line("          \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4-|////|\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4|////|\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4             ");
    s.print_line("                    COIL L                 D= DIAMETER OF ANTENNA WIRE         ");
    s.set_color(15, 0);
    s.print_line("");
    end_program();
}

}  // namespace dipcalc
