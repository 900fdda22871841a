/*
 * Solves for the coefficients of a bilinear map through three samples, then finds the real inputs
 * at which such a map has no imaginary part. The fit refuses a system it cannot solve, and the
 * root search takes the map as given and may return no roots.
 */
#include "fullwave/bilinear.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dipcalc {

using Complex = std::complex<double>;

std::optional<Bilinear> fit_bilinear(const std::array<double, 3>& x, const std::array<Complex, 3>& z) {
    // a x_i + b - c x_i z_i = z_i, solved by elimination with pivoting.
    std::array<std::array<Complex, 4>, 3> m;
    for (std::size_t i = 0; i < 3; ++i) m[i] = {x[i], 1.0, -x[i] * z[i], z[i]};
    for (std::size_t col = 0; col < 3; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < 3; ++row)
            if (std::abs(m[row][col]) > std::abs(m[pivot][col])) pivot = row;
        if (std::abs(m[pivot][col]) == 0) return std::nullopt;
        std::swap(m[col], m[pivot]);
        // Clearing the column above the pivot as well as below leaves a diagonal system, so one
        // division per row gives a, b and c without back substitution.
        for (std::size_t row = 0; row < 3; ++row) {
            if (row == col) continue;
            const Complex factor = m[row][col] / m[col][col];
            for (std::size_t k = col; k < 4; ++k) m[row][k] -= factor * m[col][k];
        }
    }
    const Bilinear map{m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
    if (!std::isfinite(std::abs(map.a) + std::abs(map.b) + std::abs(map.c))) return std::nullopt;
    return map;
}

std::vector<double> resonant_reactances(const Bilinear& map) {
    // Im[(aX + b)(conj(c) X + 1)] = 0: a quadratic in the real X.
    const double q2 = std::imag(map.a * std::conj(map.c));
    const double q1 = std::imag(map.a + map.b * std::conj(map.c));
    const double q0 = std::imag(map.b);
    std::vector<double> roots;
    const double scale = std::abs(q1) + std::abs(q0) * std::abs(map.c);
    // With a negligible square term the equation is a straight line with at most one root.
    if (std::abs(q2) <= 1e-12 * scale) {
        if (q1 != 0) roots.push_back(-q0 / q1);
    } else {
        const double discriminant = q1 * q1 - 4 * q2 * q0;
        // For q2 = 1, q1 = -5, q0 = 6 the discriminant is 1, big is 3 and the roots are 3 and 6 /
        // 3 = 2.
        if (discriminant >= 0) {
            // The root that does not cancel, then the other from the product.
            const double big = -(q1 + std::copysign(std::sqrt(discriminant), q1)) / 2;
            if (big != 0) roots = {big / q2, q0 / big};
        }
    }
    // Multiplying by the conjugate denominator makes the pole cX + 1 = 0 a solution too, though Z
    // is not finite there.
    std::erase_if(roots, [&](double x) { return !std::isfinite(x) || std::abs(map.c * x + 1.0) == 0; });
    std::sort(roots.begin(), roots.end());
    return roots;
}

}  // namespace dipcalc
