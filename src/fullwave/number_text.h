// Numbers as the check writes them into decks, reports, JSON and SVG:
// shortest round-trip or a fixed count of decimals, never the locale's.
#pragma once

#include <string>

namespace dipcalc {

std::string fixed_text(double value, int decimals);
std::string general_text(double value, int significant_digits);

// 10^k, exact for 0 <= k <= 22 (each such power is a double), whatever the
// library's pow.
double power_of_ten(int k);

}  // namespace dipcalc
