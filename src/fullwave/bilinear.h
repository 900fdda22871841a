// The input impedance of the loaded dipole as a function of its coils'
// common reactance X is bilinear (a Moebius map): Z(X) = (aX + b)/(cX + 1).
// Three runs at three reactances give a, b and c; the reactances at which
// the antenna is resonant are the real roots of Im Z(X) = 0.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <vector>

namespace dipcalc {

struct Bilinear {
    std::complex<double> a, b, c;
    std::complex<double> at(double x) const { return (a * x + b) / (c * x + 1.0); }
};

// nullopt: the three points lie on no such map (two reactances the same).
std::optional<Bilinear> fit_bilinear(const std::array<double, 3>& x, const std::array<std::complex<double>, 3>& z);

// The real X at which Im Z(X) = 0 and Z is finite, in increasing order.
std::vector<double> resonant_reactances(const Bilinear& map);

}  // namespace dipcalc
