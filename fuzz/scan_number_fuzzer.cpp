// scan_number on arbitrary lines from arbitrary positions: it stays inside the
// line, never looks back before its position, reports an overflow instead of
// handing back a value that is not finite, keeps the suffix rules, and reads
// plain decimal numbers as the C library does (to a few units in the last place:
// the number reader rounds twice, once in extended precision).
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/number_scanner.h"
#include "fuzz_check.h"

using namespace dipcalc;
using fuzz::escaped;
using fuzz::require;

namespace {

bool same(const ScannedNumber& a, const ScannedNumber& b, std::size_t shift) {
    const bool values_equal = a.value == b.value || (std::isnan(a.value) && std::isnan(b.value));
    return values_equal && a.radix == b.radix && a.suffix == b.suffix && a.error == b.error &&
           a.end == b.end + shift;
}

bool whole_within(double v, double low, double high) { return v >= low && v <= high && std::trunc(v) == v; }

// The number as the C library would read it: the consumed bytes without
// blanks, D as E. Empty when the mantissa has no digit.
std::string c_library_form(std::string_view consumed) {
    std::string s;
    bool digit = false;
    bool in_exponent = false;
    for (const char c : consumed) {
        if (is_blank(c)) continue;
        if (c == 'D' || c == 'd' || c == 'E' || c == 'e') {
            in_exponent = true;
            s += 'E';
            continue;
        }
        if (!in_exponent && c >= '0' && c <= '9') digit = true;
        s += c;
    }
    return digit ? s : std::string();
}

void check_against_c_library(std::string_view line, std::size_t start, const ScannedNumber& n) {
    if (n.radix) return;
    std::size_t stop = n.end;
    if (n.suffix != NumberSuffix::none) --stop;
    const std::string form = c_library_form(line.substr(start, stop - start));
    if (form.empty()) {
        require(n.value == 0, "a number without digits reads as 0", [&] { return escaped(line); });
        return;
    }
    errno = 0;
    char* parsed_end = nullptr;
    const double reference = std::strtod(form.c_str(), &parsed_end);
    const bool reference_overflows = errno == ERANGE && std::isinf(reference);
    const double magnitude = std::fabs(reference);
    const bool suffix_may_fail =
        n.suffix == NumberSuffix::integer_mark || n.suffix == NumberSuffix::long_mark;
    if (reference_overflows && !suffix_may_fail) {
        require(n.error == ErrorNumber::overflow, "a number past the largest double overflows",
                [&] { return escaped(line); });
    }
    if (magnitude > 1e-300 && magnitude < 1e300) {
        if (!suffix_may_fail) {
            require(n.error == ErrorNumber::none, "an ordinary number reads without error",
                    [&] { return escaped(line); });
        }
        const double difference = std::fabs(n.value - reference);
        const double unit = std::fabs(std::nextafter(reference, 0.0) - reference);
        require(difference <= 4 * unit, "a decimal number reads as the C library reads it", [&] {
            return escaped(line) + " read as " + std::to_string(n.value) + ", C library " + form;
        });
    } else if (magnitude == 0) {
        require(n.value == 0, "a zero reads as zero", [&] { return escaped(line); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses where the scan starts.
    const std::string_view line = fuzz::as_text(data + 1, size - 1);
    const std::size_t position = data[0] % (line.size() + 1);

    const ScannedNumber n = scan_number(line, position);
    const std::size_t start = skip_blanks(line, position);
    require(n.end >= start && n.end <= line.size(), "the number ends inside the line",
            [&] { return escaped(line) + " end " + std::to_string(n.end); });

    const ScannedNumber alone = scan_number(line.substr(position), 0);
    require(same(n, alone, position), "what comes before the position does not matter",
            [&] { return escaped(line) + " from " + std::to_string(position); });

    if (n.error == ErrorNumber::none) {
        require(std::isfinite(n.value), "a value without error is finite", [&] { return escaped(line); });
        if (n.suffix == NumberSuffix::integer_mark)
            require(whole_within(n.value, -32768, 32767), "% holds a whole 16-bit number",
                    [&] { return escaped(line); });
        if (n.suffix == NumberSuffix::long_mark || n.radix)
            require(whole_within(n.value, -2147483648.0, 2147483647.0), "& and &H hold a whole 32-bit number",
                    [&] { return escaped(line); });
    } else {
        require(n.error == ErrorNumber::overflow || n.error == ErrorNumber::type_mismatch,
                "the scanner reports only Overflow or Type mismatch", [&] { return escaped(line); });
        if (n.error == ErrorNumber::type_mismatch)
            require(n.suffix == NumberSuffix::integer_mark || n.suffix == NumberSuffix::long_mark,
                    "Type mismatch comes only from a % or & suffix", [&] { return escaped(line); });
    }
    check_against_c_library(line, start, n);
    return 0;
}
