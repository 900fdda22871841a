// Runs the program flow on the page's terminal, carries out the ending as on
// a terminal (the last screen stays, then the report or "*Break*", then for
// those two the key wait) and hands the exit status to the page.
#pragma once

namespace dipcalc {

class Console;

// Returns the exit status of the ending, which the page has been given too.
int run_in_page(void (*flow)(Console&));

}  // namespace dipcalc
