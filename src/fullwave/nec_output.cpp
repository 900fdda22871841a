#include "fullwave/nec_output.h"

#include "fullwave/number_text.h"

#include <cstdlib>
#include <optional>

namespace dipcalc {

namespace {

constexpr std::string_view frequency_label = "FREQUENCY :";
constexpr std::string_view input_table = "ANTENNA INPUT PARAMETERS";

// The lines of the text, one at a time, without their ends.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {}
    std::optional<std::string_view> next() {
        if (rest_.empty()) return std::nullopt;
        const std::size_t end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

private:
    std::string_view rest_;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of `text` after blanks, as nec2c prints them
// (-1.2345E+01), taken off the text. Its few digits make an exact integer,
// scaled by one division or multiplication by an exact power of ten: the
// value strtod gives, without its locale.
std::optional<double> number_at(std::string_view& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    double digits = 0;
    int exponent = 0;
    int count = 0;
    for (; i < text.size() && is_digit(text[i]); ++i, ++count) digits = digits * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && is_digit(text[i]); ++i, ++count, --exponent) digits = digits * 10 + (text[i] - '0');
    }
    if (count == 0 || count > 15) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negative_exponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        int written = 0;
        int places = 0;
        for (; i < text.size() && is_digit(text[i]) && places < 4; ++i, ++places) written = written * 10 + (text[i] - '0');
        if (places == 0) return std::nullopt;
        exponent += negative_exponent ? -written : written;
    }
    if (i < text.size() && text[i] != ' ') return std::nullopt;
    text.remove_prefix(i);
    const double scale = power_of_ten(std::abs(exponent));
    const double value = exponent < 0 ? digits / scale : digits * scale;
    return negative ? -value : value;
}

// A row of the input table: tag, segment, voltage, current, impedance, ...
std::optional<std::complex<double>> impedance_of_row(std::string_view row) {
    double values[8];
    for (double& value : values) {
        const std::optional<double> read = number_at(row);
        if (!read) return std::nullopt;
        value = *read;
    }
    return std::complex<double>(values[6], values[7]);
}

std::string_view trimmed(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::size_t end = line.find_last_not_of(' ');
    return line.substr(start, end + 1 - start);
}

// nec2c ends its output with the line that says why it stopped.
std::string last_words(std::string_view text) {
    Lines lines(text);
    std::string_view last;
    while (const auto line = lines.next()) {
        if (!trimmed(*line).empty()) last = trimmed(*line);
    }
    if (last.empty()) return "nec2c wrote nothing";
    if (last.rfind("nec2c", 0) == 0) return std::string(last.substr(0, 120));  // its own words, named
    return "nec2c: " + std::string(last.substr(0, 120));
}

}  // namespace

std::variant<std::vector<InputImpedance>, UnreadableOutput> read_nec_output(std::string_view text) {
    std::vector<InputImpedance> runs;
    double frequency = 0;
    bool frequency_read = false;
    Lines lines(text);
    while (const auto line = lines.next()) {
        if (const std::size_t at = line->find(frequency_label); at != std::string_view::npos) {
            std::string_view rest = line->substr(at + frequency_label.size());
            const std::optional<double> read = number_at(rest);
            if (!read) return UnreadableOutput{"nec2c's output has a frequency that is not a number"};
            frequency = *read;
            frequency_read = true;
        } else if (line->find(input_table) != std::string_view::npos) {
            lines.next();  // the two heading lines
            lines.next();
            const auto row = lines.next();
            const auto ohm = row ? impedance_of_row(*row) : std::nullopt;
            if (!frequency_read || !ohm) return UnreadableOutput{"nec2c's input table is not as expected"};
            // A run whose loads alone changed is printed under the last frequency.
            runs.push_back({frequency, *ohm});
        }
    }
    if (runs.empty()) return UnreadableOutput{last_words(text)};
    return runs;
}

}  // namespace dipcalc
