// print_formatted over every finite single, zeros, subnormals and the largest
// ones included, in fields of any size: the number has one of the three
// shapes (it fits exactly, the "%" form in full, the "%" exponential form)
// with that shape's width, it is the value rounded to the field, and the
// template's text around it reaches the screen unchanged, wrapping at
// column 80. Infinities and NaNs never reach a variable, so they are left out.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/formatted_numbers.h"
#include "fuzz_check.h"
#include "support/screen_recorder.h"

using namespace dipcalc;
using fuzz::require;

namespace {

bool all_digits(std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; }

struct Field {
    int integer_positions;
    int decimals;
    bool point;  // false: "###", no decimals
};

// The digits of a number shown with the field's point and decimals, or without a point at all.
bool digits_and_point(std::string_view number, Field f, std::size_t& point) {
    point = f.point ? number.find('.') : number.size();
    if (point == std::string_view::npos || !all_digits(number.substr(0, point))) return false;
    if (!f.point) return number.find('.') == std::string_view::npos;
    return all_digits(number.substr(point + 1)) && number.size() - point - 1 == static_cast<std::size_t>(f.decimals);
}

std::string describe(float v, Field f, const std::string& text) {
    char buffer[96];
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::snprintf(buffer, sizeof buffer, "value %.9g (0x%08X) in %d%s%d gives ", static_cast<double>(v), bits,
                  f.integer_positions, f.point ? "." : " without a point ", f.decimals);
    return buffer + fuzz::escaped(text);
}

long double parsed(std::string_view digits) { return std::strtold(std::string(digits).c_str(), nullptr); }

// The magnitude shown is within half a unit of the last place shown, with room for the one rounding to 16
// significant digits that comes first.
bool rounded_from(long double shown, float value, long double last_place) {
    const long double v = std::fabs(static_cast<long double>(value));
    return std::fabs(shown - v) <= last_place / 2 * (1 + 1e-12L) + std::fabs(v) * 1e-15L;
}

void check_number(const std::string& text, float value, Field f) {
    const std::string what = describe(value, f, text);
    const int p = f.integer_positions;
    const int q = f.decimals;
    const bool negative = value < 0;
    const int point_width = f.point ? 1 : 0;
    const int width = p + point_width + q;
    const long double last_place = std::pow(10.0L, -q);
    // Where the "%" forms begin: the rounded value has more integer digits
    // than the field holds, past the sign.
    const long double no_longer_fits = std::pow(10.0L, p - (negative ? 1 : 0));
    const long double magnitude = std::fabs(static_cast<long double>(value));

    if (text.empty() || text[0] != '%') {
        require(static_cast<int>(text.size()) == width, "a number that fits fills the field exactly", what);
        const std::size_t first = text.find_first_not_of(' ');
        require(first != std::string::npos, "a number is not all blanks", what);
        std::string_view number = std::string_view(text).substr(first);
        require((number[0] == '-') == negative, "the sign is shown exactly for negative values", what);
        if (negative) number.remove_prefix(1);
        std::size_t point = 0;
        require(digits_and_point(number, f, point), "digits, the point and exactly the decimals", what);
        require(point <= 1 || number[0] != '0', "no leading zeros", what);
        require(point > 0 || first == 0, "a zero before the point while a position is free", what);
        require(rounded_from(parsed(number), value, last_place), "the value rounded to the field", what);
        require(magnitude < no_longer_fits, "a number shown in the field fits it", what);
        return;
    }
    std::string_view body = std::string_view(text).substr(1);
    if (body.find('E') == std::string_view::npos) {
        require((body[0] == '-') == negative, "the full form shows the sign of negative values", what);
        if (negative) body.remove_prefix(1);
        std::size_t point = 0;
        require(digits_and_point(body, f, point) && point > 0 && body[0] != '0',
                "the full form: %, sign, integer digits, point, the decimals", what);
        const int over = static_cast<int>(point) + (negative ? 1 : 0) - p;
        require(over >= 1 && over <= 4, "the full form is for numbers 1 to 4 positions too wide", what);
        require(rounded_from(parsed(body), value, last_place), "the full form is the value rounded", what);
        return;
    }
    require(static_cast<int>(text.size()) == 1 + p + point_width + q + 4,
            "the exponential form has its fixed width", what);
    require(body[0] == (negative ? '-' : ' '), "the exponential form starts with the sign or a space", what);
    const std::string_view mantissa = body.substr(1, static_cast<std::size_t>(p - 1 + point_width + q));
    const std::string_view exponent = body.substr(1 + mantissa.size());
    std::size_t point = 0;
    require(digits_and_point(mantissa, {p - 1, q, f.point}, point) && point == static_cast<std::size_t>(p - 1),
            "the exponential form: p - 1 digits, the point, the decimals", what);
    require(p == 1 || mantissa[0] != '0', "the exponential form starts with a significant digit", what);
    require(
        exponent.size() == 4 && exponent[0] == 'E' && exponent[1] == '+' && all_digits(exponent.substr(2)),
        "a single's exponent is positive and two digits", what);
    const int x = std::atoi(std::string(exponent.substr(2)).c_str());
    const long double scale = std::pow(10.0L, x);
    require(rounded_from(parsed(mantissa) * scale, value, last_place * scale),
            "the exponential form is the value rounded", what);
    require(magnitude >= no_longer_fits * 1e4L - last_place / 2 * (1 + 1e-12L) - magnitude * 1e-15L,
            "the exponential form is for numbers more than 4 positions too wide", what);
}

// What print_formatted shows, as the listener hears it: wraps after column 80
// and one line end.
std::string heard_as(const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0 && i % TextScreen::columns == 0) text += '\n';
        text += line[i];
    }
    return text + '\n';
}

std::string literal(std::string_view bytes) {
    std::string s(bytes);
    for (char& c : s)
        if (c == '#') c = '=';  // a "#" would belong to the field
    return s;
}

}  // namespace

// The input: four bytes of the single, its field (integer positions - 1,
// then decimals, the last of which, 7, is a field without a point), the
// length of the text before the field, then the text before and after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7) return 0;
    float value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) return 0;
    const bool point = data[5] % 8 != 7;
    const Field f{1 + data[4] % 12, point ? data[5] % 8 : 0, point};
    // One position and no decimals: the exponential form would show no digit at all.
    if (f.integer_positions == 1 && f.decimals == 0) return 0;
    const std::string_view rest = fuzz::as_text(data + 7, size - 7);
    const std::size_t before_length = std::min<std::size_t>(data[6], rest.size());
    const std::string before = literal(rest.substr(0, before_length));
    std::string after = literal(rest.substr(before_length));
    if (!f.point && !after.empty() && after[0] == '.') after[0] = ',';  // a point there would be the field's

    const std::string number = format_number(f.integer_positions, f.decimals, value, f.point);
    check_number(number, value, f);

    const std::string template_text = before +
                                      std::string(static_cast<std::size_t>(f.integer_positions), '#') +
                                      (f.point ? "." : "") +
                                      std::string(static_cast<std::size_t>(f.decimals), '#') + after;
    if (template_text.size() > 600) return 0;  // keep it on the 24 rows
    TextScreen screen;
    testing::ScreenRecorder recorder;
    screen.set_listener(&recorder);
    print_formatted(screen, template_text, value);
    require(recorder.text == heard_as(before + number + after),
            "the template's text around the number reaches the screen unchanged",
            describe(value, f, recorder.text));
    require(screen.cursor_column() == 1, "print_formatted ends the line");
    return 0;
}
