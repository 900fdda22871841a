/*
 * Turns a float into decimal digits in two stages: its binary value becomes one exact big integer
 * whose decimal string gives the digits, then that string is rounded as text. Since the digits are
 * exact before rounding, the value is rounded only once.
 */
#include "numerics/decimal_expansion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numerics/big_unsigned.h"
#include "numerics/bit_cast.h"

namespace dipcalc {

namespace {

void drop_trailing_zeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

DecimalDigits exact_decimal(float x) {
    x = std::fabs(x);
    if (x == 0.0f) return {"0", 0};
    // x = significand * 2^exponent exactly, significand < 2^24.
    const std::uint32_t bits = bit_cast<std::uint32_t>(x);
    // The sign is already cleared, so the shift leaves the exponent field alone; field 0 is a
    // subnormal, with no hidden bit.
    const int biased = static_cast<int>(bits >> 23);
    std::uint32_t significand = bits & 0x7FFFFFu;
    int exponent = -149;
    if (biased != 0) {
        significand |= 0x800000u;
        exponent = biased - 150;
    }
    // With exponent < 0: x = significand * 5^-exponent / 10^-exponent.
    BigUnsigned scaled(significand);
    for (int i = 0; i < exponent; ++i) scaled.multiply_add(2);
    // At most one of the two loops runs. For 0.5, 2^23 * 5^24 is a 5 and 23 zeros: 24 digits less
    // 24 places gives exponent 0.
    for (int i = 0; i < -exponent; ++i) scaled.multiply_add(5);
    DecimalDigits result;
    result.digits = scaled.decimal();
    const int point_shift = std::min(exponent, 0);  // decimal places of the integer
    const int integer_length = static_cast<int>(result.digits.size());
    result.exponent = integer_length + point_shift;
    // Only after the length is taken, since these zeros count towards the exponent.
    drop_trailing_zeros(result.digits);
    return result;
}

DecimalDigits round_digits(const DecimalDigits& number, int count) {
    if (static_cast<int>(number.digits.size()) <= count) {
        DecimalDigits same = number;
        drop_trailing_zeros(same.digits);
        return same;
    }
    DecimalDigits result{number.digits.substr(0, static_cast<std::size_t>(count)), number.exponent};
    if (number.digits[static_cast<std::size_t>(count)] >= '5') {
        int position = count - 1;
        // Nines turn to 0 and carry left: 9996 with exponent 2, kept to 3 digits, becomes 1000
        // with exponent 3, then 1.
        while (position >= 0 && result.digits[static_cast<std::size_t>(position)] == '9') {
            result.digits[static_cast<std::size_t>(position)] = '0';
            --position;
        }
        if (position >= 0) {
            ++result.digits[static_cast<std::size_t>(position)];
        } else {
            result.digits.insert(result.digits.begin(), '1');
            ++result.exponent;
        }
    }
    drop_trailing_zeros(result.digits);
    return result;
}

DecimalDigits significant_digits(float x) { return round_digits(exact_decimal(x), 16); }

}  // namespace dipcalc
