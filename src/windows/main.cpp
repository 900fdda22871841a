// dipcalc for the Windows console: makes the console ready and starts the flow.
#include <cstdio>
#include <cstring>

#include "calculator/program_flow.h"
#include "windows/run_in_console.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("dipcalc " DIPCALC_VERSION "\n", stdout);
        return 0;
    }
    if (argc > 1) {
        std::fputs("usage: dipcalc\n", stderr);
        return 2;
    }
    return dipcalc::run_in_console(dipcalc::run_program_flow);
}
