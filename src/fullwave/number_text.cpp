#include "fullwave/number_text.h"

#include <charconv>
#if !defined(__cpp_lib_to_chars)
#include <iomanip>
#include <locale>
#include <sstream>
#endif

namespace dipcalc {

namespace {

std::string formatted(double value, std::chars_format format, int precision) {
#if defined(__cpp_lib_to_chars)
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (error != std::errc{}) return "nan";
    std::string text(buffer, end);
#else
    // The page's libc++ (13) has no floating-point to_chars: a stream in the
    // classic locale writes the same digits.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (format == std::chars_format::fixed) out << std::fixed;
    out << std::setprecision(precision) << value;
    std::string text = out.str();
#endif
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0.00"
    return text;
}

}  // namespace

std::string fixed_text(double value, int decimals) { return formatted(value, std::chars_format::fixed, decimals); }

std::string general_text(double value, int significant_digits) {
    return formatted(value, std::chars_format::general, significant_digits);
}

}  // namespace dipcalc
