// A decimal digits * 10^e rounded once into the extended format, by exact
// integer arithmetic: a product when e >= 0, and a quotient to 66 or 67
// bits with its remainder as the sticky bit when e < 0.
#include "console/big_unsigned.h"
#include "console/extended.h"

namespace dipcalc {

namespace {

// The decimal exponents beyond which any digit string of the given length
// is certainly zero or certainly overflow, so the big numbers stay small:
// 10^4933 exceeds the largest value, and 10^-4952 is below half the smallest.
constexpr int largest_decimal_exponent = 4932;
constexpr int smallest_decimal_exponent = -4952;

// n / d rounded once, as a quotient q in [2^65, 2^67) times a power of two.
Extended rounded_quotient(BigUnsigned n, BigUnsigned d, bool negative) {
    const int scale = d.bit_length() - n.bit_length() + 66;
    if (scale >= 0) {
        n.shift_left(scale);
    } else {
        d.shift_left(-scale);
    }
    // n / d lies in [2^65, 2^67): one bit of the quotient at a time.
    d.shift_left(66);
    Unsigned128 quotient{};
    for (int bit = 66; bit >= 0; --bit) {
        quotient = shift_left(quotient, 1);
        if (compare(n, d) >= 0) {
            n.subtract(d);
            quotient.low |= 1;
        }
        d.shift_right_one();
    }
    if (!n.is_zero()) quotient.low |= 1;  // the remainder, far below the rounding bit
    return Extended::from_parts(negative, quotient, -scale);
}

}  // namespace

Extended Extended::from_decimal(std::string_view digits, int exponent10, bool negative) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    if (digits.empty()) return from_parts(negative, 0, 0);
    const int length = static_cast<int>(digits.size());
    if (exponent10 + length - 1 > largest_decimal_exponent) return failure(ErrorNumber::overflow);
    if (exponent10 + length < smallest_decimal_exponent) return from_parts(negative, 0, 0);

    BigUnsigned n;
    for (const char c : digits) n.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
    if (exponent10 >= 0) {
        n.multiply_by_power_of_ten(exponent10);
        const int shift = n.bit_length() > 128 ? n.bit_length() - 128 : 0;
        return from_parts(negative, n.top_bits_jammed(), shift);
    }
    BigUnsigned d(1);
    d.multiply_by_power_of_ten(-exponent10);
    return rounded_quotient(n, d, negative);
}

}  // namespace dipcalc
