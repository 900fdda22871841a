#include "console/formatted_numbers.h"

#include <cmath>
#include <cstdlib>

#include "numerics/decimal_expansion.h"

namespace dipcalc {

namespace {

// Up to this many positions over the field the number is still shown in full.
constexpr int full_form_limit = 4;

// The value rounded to the field's decimals, as digit text.
struct FixedPoint {
    std::string integer;   // no leading zeros; empty when below 1
    std::string fraction;  // exactly `decimals` digits
};

FixedPoint round_to_decimals(const DecimalDigits& number, int decimals) {
    const int kept = number.exponent + decimals;  // digits down to the last decimal place
    std::string digits;
    int exponent = number.exponent;
    if (number.digits == "0" || kept < 0) {
        digits = "";
    } else if (kept == 0) {
        digits = number.digits[0] >= '5' ? "1" : "";
        exponent = 1 - decimals;  // one unit of the last decimal place
    } else {
        const DecimalDigits rounded = round_digits(number, kept);
        exponent = rounded.exponent;
        digits = rounded.digits;
        digits.resize(static_cast<std::size_t>(exponent + decimals), '0');
    }
    // digits now ends at the last decimal place; its first digit has weight 10^(exponent-1).
    const int integer_length = std::max(exponent, 0);
    if (digits.empty()) return {"", std::string(static_cast<std::size_t>(decimals), '0')};
    FixedPoint fixed;
    if (integer_length > 0) {
        fixed.integer = digits.substr(0, static_cast<std::size_t>(integer_length));
        fixed.fraction = digits.substr(static_cast<std::size_t>(integer_length));
    } else {
        fixed.fraction = std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    }
    return fixed;
}

std::string exponential_form(const DecimalDigits& number, bool negative, int integer_positions, int decimals,
                             bool point) {
    const int shown_integer = integer_positions - 1;  // one position stays for the sign
    const DecimalDigits rounded = round_digits(number, shown_integer + decimals);
    std::string digits = rounded.digits;
    digits.resize(static_cast<std::size_t>(shown_integer + decimals), '0');
    const int shown_exponent = rounded.exponent - shown_integer;
    std::string text = "%";
    text += negative ? '-' : ' ';
    text += digits.substr(0, static_cast<std::size_t>(shown_integer));
    if (point) text += '.';
    text += digits.substr(static_cast<std::size_t>(shown_integer));
    text += 'E';
    text += shown_exponent < 0 ? '-' : '+';
    const int size = std::abs(shown_exponent);
    if (size < 10) text += '0';
    text += std::to_string(size);
    return text;
}

}  // namespace

std::string format_number(int integer_positions, int decimals, float value, bool point) {
    const bool negative = value < 0.0f;
    const DecimalDigits number = significant_digits(value);
    const FixedPoint fixed = round_to_decimals(number, decimals);
    const int integer_digits = static_cast<int>(fixed.integer.size());
    const int over = integer_digits + (negative ? 1 : 0) - integer_positions;

    std::string text;
    if (over <= 0) {
        std::string integer = fixed.integer;
        const int free_positions = integer_positions - (negative ? 1 : 0);
        if (integer.empty() && free_positions > 0) integer.push_back('0');
        text.append(static_cast<std::size_t>(free_positions) - integer.size(), ' ');
        if (negative) text += '-';
        text += integer;
    } else if (over <= full_form_limit) {
        text += '%';
        if (negative) text += '-';
        text += fixed.integer;
    } else {
        return exponential_form(number, negative, integer_positions, decimals, point);
    }
    if (point) text += '.';
    text += fixed.fraction;
    return text;
}

void print_formatted(TextScreen& screen, std::string_view template_text, float value) {
    const std::size_t start = template_text.find('#');
    if (start == std::string_view::npos) {
        for (const char ch : template_text) screen.put_char(static_cast<std::uint8_t>(ch));
        screen.end_line();
        return;
    }
    std::size_t end = template_text.find_first_not_of('#', start);
    const int integer_positions = static_cast<int>(
        (end == std::string_view::npos ? template_text.size() : end) - start);
    int decimals = 0;
    const bool point = end != std::string_view::npos && template_text[end] == '.';
    if (point) {
        const std::size_t fraction_end = template_text.find_first_not_of('#', end + 1);
        const std::size_t stop = fraction_end == std::string_view::npos ? template_text.size()
                                                                         : fraction_end;
        decimals = static_cast<int>(stop - end - 1);
        end = stop;
    }
    std::string line(template_text.substr(0, start));
    line += format_number(integer_positions, decimals, value, point);
    if (end != std::string_view::npos) line += template_text.substr(end);
    for (const char ch : line) screen.put_char(static_cast<std::uint8_t>(ch));
    screen.end_line();
}

}  // namespace dipcalc
