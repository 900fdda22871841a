// nec2c's output read: the input impedance of the source segment at each
// run (XQ), from the tables after FREQUENCY and ANTENNA INPUT PARAMETERS
// (nec2c prints a frequency once for the runs that change only the loads).
// Anything else (nec2c's own error lines, an output cut short) is a reading
// failure with a few words why.
#pragma once

#include <complex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dipcalc {

struct InputImpedance {
    double frequency_MHz = 0;
    std::complex<double> ohm;
};

struct UnreadableOutput {
    std::string why;
};

std::variant<std::vector<InputImpedance>, UnreadableOutput> read_nec_output(std::string_view text);

}  // namespace dipcalc
