// Standard input, output and error may be closed when the program starts
// (`dipcalc <&-`). Whatever the program opens would then land on them: the
// signal pipe on descriptor 0 would be read back as keys. So each closed one
// is occupied first, by /dev/null opened for reading only: a closed input
// reads as the end of the input, a closed output fails every write (EBADF),
// as the closed descriptor would have.
#pragma once

namespace dipcalc {

// Runs before anything else opens a descriptor. False when one of them
// could not be occupied (no /dev/null to open).
bool occupy_closed_standard_descriptors();

}  // namespace dipcalc
