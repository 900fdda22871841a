#include "console/number_scanner.h"

#include <cmath>
#include <limits>
#include <string>

#include "console/numeric.h"

namespace dipcalc {

namespace {

constexpr std::size_t max_significant_digits = 18;
constexpr int min_exponent10 = -346;
constexpr int max_exponent10 = 314;
// Far past any exponent that matters, so that a long run of exponent digits
// cannot overflow the count.
constexpr int exponent_digits_cap = 100000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int digit_in_radix(char c, int radix) {
    int d = -1;
    if (is_digit(c)) {
        d = c - '0';
    } else if (upper(c) >= 'A' && upper(c) <= 'F') {
        d = upper(c) - 'A' + 10;
    }
    return d < radix ? d : -1;
}

// What the suffix rules need to know about how the number was written.
struct Written {
    bool point = false;
    bool exponent = false;
};

// &H hexadecimal, &O or & octal. Blanks end the number. A value whose high 16
// bits are zero is a signed 16-bit integer (&HFFFF is -1), otherwise a signed
// 32-bit one; more than 32 bits overflow.
void scan_radix(std::string_view line, std::size_t i, ScannedNumber& n) {
    n.radix = true;
    ++i;  // the "&"
    int radix = 8;
    if (i < line.size() && upper(line[i]) == 'H') {
        radix = 16;
        ++i;
    } else if (i < line.size() && upper(line[i]) == 'O') {
        ++i;
    }
    std::uint64_t bits = 0;
    bool too_wide = false;
    for (int d; i < line.size() && (d = digit_in_radix(line[i], radix)) >= 0; ++i) {
        if (too_wide) continue;
        bits = bits * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        too_wide = bits > 0xFFFFFFFFu;
    }
    if (too_wide) {
        n.error = ErrorNumber::overflow;
    } else if ((bits >> 16) == 0) {
        n.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    } else {
        n.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    n.end = i;
}

// Digits, an optional point and an optional E or D exponent, after an
// optional sign; blanks anywhere inside are ignored, so the number ends at
// the first byte after them that cannot continue it.
Written scan_decimal(std::string_view line, std::size_t i, ScannedNumber& n) {
    Written w;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        n.end = ++i;
    }
    std::string digits;
    int scale = 0;  // the decimal exponent the point and dropped digits add
    for (;;) {
        const std::size_t j = skip_blanks(line, i);
        if (j >= line.size()) break;
        const char c = line[j];
        if (is_digit(c)) {
            if (digits.empty() && c == '0') {
                if (w.point) --scale;  // a leading zero is not significant
            } else if (digits.size() < max_significant_digits) {
                digits += c;
                if (w.point) --scale;
            } else if (!w.point) {
                ++scale;
            }
        } else if (c == '.' && !w.point) {
            w.point = true;
        } else {
            break;
        }
        n.end = i = j + 1;
    }
    int exponent = 0;
    std::size_t j = skip_blanks(line, i);
    if (j < line.size() && (upper(line[j]) == 'E' || upper(line[j]) == 'D')) {
        w.exponent = true;
        n.end = i = j + 1;
        bool exponent_negative = false;
        j = skip_blanks(line, i);
        if (j < line.size() && (line[j] == '+' || line[j] == '-')) {
            exponent_negative = line[j] == '-';
            n.end = i = j + 1;
        }
        for (j = skip_blanks(line, i); j < line.size() && is_digit(line[j]);
             j = skip_blanks(line, i)) {
            if (exponent < exponent_digits_cap) exponent = exponent * 10 + (line[j] - '0');
            n.end = i = j + 1;
        }
        if (exponent_negative) exponent = -exponent;
    }
    if (digits.empty()) {
        n.value = 0;
        return w;
    }
    int exponent10 = scale + exponent;
    if (exponent10 < min_exponent10) exponent10 = min_exponent10;
    if (exponent10 > max_exponent10) exponent10 = max_exponent10;
    const DoubleResult r = decimal_to_double(digits, exponent10, negative);
    n.value = r.value;
    if (r.overflow) n.error = ErrorNumber::overflow;
    return w;
}

NumberSuffix suffix_of(char c) {
    switch (c) {
        case '!': return NumberSuffix::single_mark;
        case '#': return NumberSuffix::double_mark;
        case '%': return NumberSuffix::integer_mark;
        case '&': return NumberSuffix::long_mark;
        default: return NumberSuffix::none;
    }
}

bool whole_within(double value, double low, double high) {
    return value >= low && value <= high && std::trunc(value) == value;
}

// "%" wants a whole 16-bit number written without point or exponent, "&" a
// number written without them (a whole one beyond 32 bits overflows).
void check_suffix(const Written& w, ScannedNumber& n) {
    if (n.suffix == NumberSuffix::integer_mark) {
        if (w.point || w.exponent || !whole_within(n.value, -32768.0, 32767.0)) {
            n.error = ErrorNumber::type_mismatch;
        }
    } else if (n.suffix == NumberSuffix::long_mark) {
        if (w.point || w.exponent) {
            n.error = ErrorNumber::type_mismatch;
        } else if (n.error == ErrorNumber::none &&
                   !whole_within(n.value, -2147483648.0, 2147483647.0)) {
            n.error = ErrorNumber::overflow;
        }
    }
}

}  // namespace

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::size_t skip_blanks(std::string_view line, std::size_t position) {
    while (position < line.size() && is_blank(line[position])) ++position;
    return position;
}

ScannedNumber scan_number(std::string_view line, std::size_t position) {
    ScannedNumber n;
    const std::size_t start = skip_blanks(line, position);
    n.end = start;
    Written w;
    if (start < line.size() && line[start] == '&') {
        scan_radix(line, start, n);
    } else {
        w = scan_decimal(line, start, n);
    }
    if (n.end < line.size()) {
        n.suffix = suffix_of(line[n.end]);
        if (n.suffix != NumberSuffix::none) ++n.end;
    }
    check_suffix(w, n);
    return n;
}

}  // namespace dipcalc
