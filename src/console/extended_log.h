// The natural logarithm of the hardware extended backend, correctly rounded
// in all but vanishingly rare cases: the C library's logl is off by one unit
// in the last place for about one argument in five.
#pragma once

namespace dipcalc {

// x must be positive and finite.
long double extended_log(long double x);

}  // namespace dipcalc
