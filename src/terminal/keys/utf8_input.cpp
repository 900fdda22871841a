#include "terminal/keys/utf8_input.h"

#include <cstdint>

namespace dipcalc {

namespace {

struct LeadByte {
    std::size_t length;              // 0: not a lead byte
    std::uint8_t second_low, second_high;  // the range the second byte must fall in
};

constexpr LeadByte lead_byte(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};  // below A0 would be overlong
    if (b == 0xED) return {3, 0x80, 0x9F};  // above 9F would be a surrogate
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};  // above 8F would pass U+10FFFF
    return {0, 0, 0};
}

}  // namespace

Utf8Step decode_utf8(std::string_view bytes, bool at_end) {
    const auto b0 = static_cast<std::uint8_t>(bytes[0]);
    if (b0 < 0x80) return {1, b0};
    const LeadByte lead = lead_byte(b0);
    if (lead.length == 0) return {1, std::nullopt};
    char32_t ch = b0 & (0x7F >> lead.length);
    for (std::size_t i = 1; i < lead.length; ++i) {
        if (i >= bytes.size()) return {at_end ? i : 0, std::nullopt};
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        const std::uint8_t low = i == 1 ? lead.second_low : 0x80;
        const std::uint8_t high = i == 1 ? lead.second_high : 0xBF;
        if (b < low || b > high) return {i, std::nullopt};
        ch = (ch << 6) | (b & 0x3F);
    }
    return {lead.length, ch};
}

}  // namespace dipcalc
