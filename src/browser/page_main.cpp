// dipcalc in a web page: the program flow on the page's terminal. The page
// starts a fresh module for every run.
#include "calculator/program_flow.h"
#include "browser/run_in_page.h"

int main() {
    dipcalc::run_in_page(dipcalc::run_program_flow);
    return 0;
}
