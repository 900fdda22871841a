// How the screen reaches standard output: drawn on a terminal that can
// address the cursor, written as plain text on one that cannot, or written
// as a transcript when standard output is not a terminal at all.
#pragma once

#include <cstdint>

namespace dipcalc {

enum class OutputMode : std::uint8_t { drawn, plain_terminal, transcript };

// Decided from TERM alone, without a terminal description: a terminal is taken
// to address the cursor unless TERM is unset or empty, is "dumb" or a
// "dumb-..." variant, or is a name that only says the kind is not known
// ("unknown", "dialup", "network") or that it prints on paper ("lpr",
// "printer", "glasstty"). Every other name is trusted to understand the ANSI
// sequences the renderer sends.
bool addresses_cursor(const char* term);

// `term` is the value of TERM, null when it is unset.
OutputMode output_mode(bool output_is_terminal, const char* term);

}  // namespace dipcalc
