/*
 * Turns doubles into decimal text with its own digit writing, so the locale plays no part. Both
 * formatters scale the value by a power of ten, round it to an integer, write that integer's
 * digits and then insert the point into the string. fixed_text hands values too large for this to
 * general_text, and what is not finite comes out as "nan".
 */
#include "fullwave/number_text.h"

#include <cmath>
#include <cstdint>

namespace dipcalc {

namespace {

// Every C++ library the hosts build with formats integers alike; the point,
// the rounding and the exponent are placed here, whatever the locale.
std::string digits_of(std::uint64_t n) {
    std::string digits;
    // The body runs at least once, so 0 gives "0" and not an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + n % 10));
        n /= 10;
    } while (n != 0);
    return digits;
}

// n / 10^decimals written out: the integer part, the point and the decimals.
std::string with_point(std::uint64_t n, int decimals) {
    std::string digits = digits_of(n);
    if (decimals <= 0) return digits;
    // Padding leaves a digit before the point: n = 5 with 2 decimals becomes "005", then "0.05".
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    return digits;
}

std::string trimmed_zeros(std::string text) {
    // Without a point the zeros are part of the integer ("100") and must stay.
    if (text.find('.') == std::string::npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

constexpr double largest_fixed = 1e17;  // beyond, the integers lose their units

constexpr double exact_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

double power_of_ten(int k) {
    // A negative k goes through pow and may be inexact, so number_at divides by the positive power
    // instead.
    if (k >= 0 && k <= 22) return exact_powers[k];
    return std::pow(10.0, k);
}

std::string fixed_text(double value, int decimals) {
    if (!std::isfinite(value)) return "nan";
    const double scaled = std::round(std::abs(value) * power_of_ten(decimals));
    if (scaled >= largest_fixed) return general_text(value, 17);
    const std::uint64_t n = static_cast<std::uint64_t>(scaled);
    // The sign depends on the rounded n: -0.004 with 2 decimals gives "0.00", not "-0.00".
    return (value < 0 && n != 0 ? "-" : "") + with_point(n, decimals);
}

std::string general_text(double value, int significant_digits) {
    if (!std::isfinite(value)) return "nan";
    if (value == 0) return "0";
    const int digits = significant_digits < 1 ? 1 : significant_digits > 17 ? 17 : significant_digits;
    int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
    double mantissa = std::round(std::abs(value) / power_of_ten(exponent - digits + 1));
    const double top = power_of_ten(digits);
    // With 3 digits 9.996 rounds to mantissa 1000, which becomes 100 with exponent 1 and prints as
    // "10".
    if (mantissa >= top) {  // rounded up into one more digit, or log10 was a little off
        mantissa = std::round(mantissa / 10);
        ++exponent;
    } else if (mantissa < top / 10) {
        // The exponent was one too high, so the mantissa is a digit short; it is taken anew from
        // the value to get a true last digit.
        mantissa = std::round(std::abs(value) / power_of_ten(exponent - digits));
        --exponent;
    }
    const std::uint64_t m = static_cast<std::uint64_t>(mantissa);
    const std::string sign = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent < digits) {  // as printf's %g
        const int decimals = digits - 1 - exponent;
        if (decimals >= 0) return sign + trimmed_zeros(with_point(m, decimals));
        return sign + digits_of(m) + std::string(static_cast<std::size_t>(-decimals), '0');
    }
    std::string e = exponent < 0 ? "e-" : "e+";
    const std::string exponent_digits = digits_of(static_cast<std::uint64_t>(std::abs(exponent)));
    // At least two exponent digits: 0.000015 gives "1.5e-05".
    e += (exponent_digits.size() < 2 ? "0" : "") + exponent_digits;
    return sign + trimmed_zeros(with_point(m, digits - 1)) + e;
}

}  // namespace dipcalc
