/*
 * Reads a terminal's palette answer strictly: a wrong prefix, digit or separator anywhere drops
 * the whole answer, and nothing is appended. The body is cut at its semicolons into index and
 * colour, and the colour at its slashes into three components.
 */
#include "terminal/keys/colour_replies.h"

#include <optional>

namespace dipcalc {

namespace {

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// One component of rgb:R/G/B: 1 to 4 hex digits, scaled to 8 bits.
std::optional<std::uint32_t> component(std::string_view digits) {
    // The limits also protect the scaling below: no digits would make the divisor 0, and four keep
    // the product within 32 bits.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const auto d = hex_digit(c);
        if (!d) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(*d);
    }
    const std::uint32_t full = (1U << (4 * digits.size())) - 1;
    // Adding half the divisor rounds to nearest. One digit 8 gives (8 * 255 + 7) / 15 = 136, and
    // 8000 gives 128.
    return (value * 255 + full / 2) / full;
}

std::optional<std::uint32_t> rgb_of(std::string_view colour) {
    if (!colour.starts_with("rgb:")) return std::nullopt;
    colour.remove_prefix(4);
    std::uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        // The last component takes all that remains, so a further slash or trailing text fails as
        // a hex digit. rgb:ff/80/00 becomes 0xFF8000.
        const std::size_t slash = i < 2 ? colour.find('/') : colour.size();
        if (slash == std::string_view::npos) return std::nullopt;
        const auto c = component(colour.substr(0, slash));
        if (!c) return std::nullopt;
        rgb = rgb << 8 | *c;
        colour.remove_prefix(i < 2 ? slash + 1 : slash);
    }
    return rgb;
}

std::optional<int> number_of(std::string_view text) {
    // Three digits at most, so the value cannot overflow; it may still exceed 255.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// OSC 4 ; index ; rgb:R/G/B
void interpret_palette(std::string_view body, std::vector<DecodedInput>& out) {
    if (!body.starts_with("4;")) return;
    body.remove_prefix(2);
    const std::size_t semicolon = body.find(';');
    if (semicolon == std::string_view::npos) return;
    const auto index = number_of(body.substr(0, semicolon));
    const auto rgb = rgb_of(body.substr(semicolon + 1));
    if (index && rgb) out.push_back(DecodedInput::of_palette_colour(*index, *rgb));
}

}  // namespace

void interpret_string_sequence(char introducer, std::string_view body, std::vector<DecodedInput>& out) {
    if (introducer == ']') interpret_palette(body, out);
}

}  // namespace dipcalc
