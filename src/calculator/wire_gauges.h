// The American Wire Gauge copper sizes 1 to 32 shown by the wire table, and
// the rule that lays two gauges out on one 80-character table line.
#pragma once

#include <array>
#include <string>

namespace dipcalc {

// Diameters in tenths of a mil, so that the one decimal is exact.
struct WireGauge {
    int gauge;
    int bare_tenths;
    int coated_tenths;  // 0: no coated size is listed
};

extern const std::array<WireGauge, 32> wire_gauges;

// The table line with `left` in columns 1 to 39, the box character 0xB3 in
// column 40 and `right` in columns 41 to 80.
std::string wire_table_line(const WireGauge& left, const WireGauge& right);

}  // namespace dipcalc
