// What a complete sequence from the terminal means: a key (legacy table or
// kitty report), a paste marker, a reply to one of our queries, or nothing.
#pragma once

#include <vector>

#include "terminal/control_sequence.h"

namespace dipcalc {

struct DecodedInput;

// Appends the items the sequence means; a sequence without a meaning (an
// unknown key, a release event, a reply nobody asked for) appends nothing.
void interpret_sequence(const ControlSequence& seq, std::vector<DecodedInput>& out);

}  // namespace dipcalc
