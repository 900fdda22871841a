// The representation of Extended: the one rounding every operation ends in,
// and the exact conversions in and the rounded conversions out.
#include "numerics/extended.h"

#include <bit>
#include <optional>

#include "numerics/bit_cast.h"

namespace dipcalc {

namespace {

constexpr std::uint64_t top_bit = 1ull << 63;

bool rounds_up(std::uint64_t kept, std::uint64_t rest) {
    return rest > top_bit || (rest == top_bit && (kept & 1) != 0);
}

// An IEEE binary format narrower than the extended one.
struct BinaryFormat {
    int precision;         // significand bits, the hidden one included
    int min_exponent;      // the lowest bit of the smallest subnormal
    int exponent_bits;
};

constexpr BinaryFormat binary32{24, -149, 8};
constexpr BinaryFormat binary64{53, -1074, 11};

// |x| rounded once into `format`, as that format's bits without the sign.
std::uint64_t narrowed_bits(const Extended::Parts& x, const BinaryFormat& format) {
    if (x.significand == 0) return 0;
    // The lowest bit kept: `precision` bits from the top, or the subnormal limit.
    const int natural_low = x.exponent + 64 - format.precision;
    const int low = natural_low > format.min_exponent ? natural_low : format.min_exponent;
    const int shift = low - x.exponent;  // at least 64 - precision > 0
    std::uint64_t kept = 0;
    std::uint64_t rest = 0;  // the dropped bits, scaled so that a half is top_bit
    if (shift < 64) {
        kept = x.significand >> shift;
        rest = x.significand << (64 - shift);
    } else if (shift == 64) {
        rest = x.significand;
    } else {
        rest = 1;  // below a quarter of the lowest bit: rounds down
    }
    if (rounds_up(kept, rest)) ++kept;
    // kept * 2^low, kept below 2^precision or exactly 2^precision after a carry.
    const std::uint64_t hidden = 1ull << (format.precision - 1);
    const std::uint64_t max_field = (1ull << format.exponent_bits) - 1;
    if (kept < hidden) return kept;  // subnormal, or zero
    std::uint64_t field = static_cast<std::uint64_t>(low - format.min_exponent) + 1;
    if (kept == (hidden << 1)) {
        kept = hidden;
        ++field;
    }
    if (field >= max_field) return max_field << (format.precision - 1);  // infinity
    return (field << (format.precision - 1)) | (kept - hidden);
}

// The exact parts of an IEEE binary value given by its sign, biased exponent
// and fraction, normalised; none for an infinity or NaN.
std::optional<Extended::Parts> binary_parts(bool negative, std::uint64_t field, std::uint64_t fraction,
                                            const BinaryFormat& format) {
    const std::uint64_t max_field = (1ull << format.exponent_bits) - 1;
    if (field == max_field) return std::nullopt;
    const std::uint64_t hidden = 1ull << (format.precision - 1);
    const std::uint64_t significand = field == 0 ? fraction : fraction | hidden;
    if (significand == 0) return Extended::Parts{negative, 0, 0};
    const int lowest = format.min_exponent + (field == 0 ? 0 : static_cast<int>(field) - 1);
    const int shift = std::countl_zero(significand);
    return Extended::Parts{negative, significand << shift, lowest - shift};
}

}  // namespace

Extended Extended::from_parts(bool negative, Unsigned128 significand, int exponent) {
    Extended result;
    result.negative_ = negative;
    if (dipcalc::is_zero(significand)) return result;
    // Normalise: the top bit of the 128 at bit 127; the upper half is then
    // what is kept, the lower half what is rounded off.
    const int zeros = leading_zeros(significand);
    significand = shift_left(significand, zeros);
    int low = exponent - zeros + 64;
    if (low < min_exponent) {  // subnormal: fewer bits are kept, rounded once
        significand = shift_right_jamming(significand, min_exponent - low);
        low = min_exponent;
    }
    std::uint64_t kept = significand.high;
    if (rounds_up(kept, significand.low)) {
        ++kept;
        if (kept == 0) {  // carried out of the top
            kept = top_bit;
            ++low;
        }
    }
    if (kept == 0) return result;  // underflow to a zero of the same sign
    if (low > max_exponent) return failure(ErrorNumber::overflow);
    const int shift = std::countl_zero(kept);
    result.significand_ = kept << shift;
    result.exponent_ = low - shift;
    return result;
}

Extended Extended::from_parts(bool negative, std::uint64_t significand, int exponent) {
    return from_parts(negative, Unsigned128{0, significand}, exponent);
}

Extended Extended::from_integer(std::uint64_t magnitude, bool negative) {
    return from_parts(negative, magnitude, 0);
}

Extended::Extended(float value) {
    const std::uint32_t bits = bit_cast<std::uint32_t>(value);
    set_exact(binary_parts((bits >> 31) != 0, (bits >> 23) & 0xFF, bits & 0x7FFFFF, binary32));
}

Extended::Extended(double value) {
    const std::uint64_t bits = bit_cast<std::uint64_t>(value);
    set_exact(binary_parts((bits >> 63) != 0, (bits >> 52) & 0x7FF, bits & 0xFFFFFFFFFFFFFull, binary64));
}

void Extended::set_exact(const std::optional<Parts>& parts) {
    if (!parts) {
        error_ = ErrorNumber::overflow;
        return;
    }
    negative_ = parts->negative;
    significand_ = parts->significand;
    exponent_ = parts->exponent;
}

Extended Extended::failure(ErrorNumber error) {
    Extended result;
    result.error_ = error;
    return result;
}

float Extended::to_float() const {
    const auto magnitude = static_cast<std::uint32_t>(narrowed_bits(parts(), binary32));
    return bit_cast<float>(magnitude | (negative_ ? 0x80000000u : 0u));
}

double Extended::to_double() const {
    const std::uint64_t magnitude = narrowed_bits(parts(), binary64);
    return bit_cast<double>(magnitude | (negative_ ? top_bit : 0u));
}

Extended operator-(const Extended& a) {
    Extended result = a;
    if (!a.failed()) result.negative_ = !a.negative_;
    return result;
}

namespace {

// Compares magnitudes: negative, zero or positive.
int compare_magnitudes(const Extended::Parts& a, const Extended::Parts& b) {
    if (a.significand == 0 || b.significand == 0) {
        return (a.significand != 0) - (b.significand != 0);
    }
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    if (a.significand != b.significand) return a.significand < b.significand ? -1 : 1;
    return 0;
}

}  // namespace

bool operator==(const Extended& a, const Extended& b) {
    const Extended::Parts x = a.parts(), y = b.parts();
    if (x.significand == 0 && y.significand == 0) return true;
    return x.negative == y.negative && compare_magnitudes(x, y) == 0;
}

bool operator<(const Extended& a, const Extended& b) {
    const Extended::Parts x = a.parts(), y = b.parts();
    if (x.significand == 0 && y.significand == 0) return false;
    const bool x_negative = x.negative && x.significand != 0;
    const bool y_negative = y.negative && y.significand != 0;
    if (x_negative != y_negative) return x_negative;
    const int order = compare_magnitudes(x, y);
    return x_negative ? order > 0 : order < 0;
}

}  // namespace dipcalc
