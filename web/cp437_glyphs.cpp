// Prints the Unicode code point of every code page 437 glyph, byte 0 to 255,
// as JSON: the page's font is cut to exactly these, from the program's own table.
#include <cstdio>

#include "console/cp437.h"

int main() {
    std::printf("[");
    for (int b = 0; b < 256; ++b)
        std::printf("%s%u", b == 0 ? "" : ",", static_cast<unsigned>(dipcalc::cp437_to_unicode(static_cast<std::uint8_t>(b))));
    std::printf("]\n");
}
