/*
 * Turns a float into its exact decimal digits and rounds them to a wanted count. The binary value
 * is first scaled to a big integer, whose digits are then written out, so no floating-point
 * rounding enters. A result reads as 0.digits times 10^exponent, and both the expansion and the
 * rounding keep to that form.
 */
#include "console/decimal_expansion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dipcalc {

namespace {

// An unsigned integer of any size, least significant 32-bit limb first.
class BigUnsigned {
public:
    // Starts with one limb, and there is never less than one, which is_zero and the digit loop
    // rely on.
    explicit BigUnsigned(std::uint32_t value) : limbs_{value} {}

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        // A final carry is below 2^32, so one more limb holds it.
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    // Divides in place and gives the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
            const std::uint64_t dividend = (remainder << 32) | *limb;
            *limb = static_cast<std::uint32_t>(dividend / divisor);
            remainder = dividend % divisor;
        }
        while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
        return static_cast<std::uint32_t>(remainder);
    }

    bool is_zero() const { return limbs_.size() == 1 && limbs_[0] == 0; }

    // Uses the number up: the repeated division leaves it zero.
    std::string decimal() {
        std::string reversed;
        do {
            std::uint32_t chunk = divide(1000000000u);
            for (int i = 0; i < 9; ++i) {
                reversed += static_cast<char>('0' + chunk % 10);
                chunk /= 10;
            }
        } while (!is_zero());
        while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();  // leading zeros
        return {reversed.rbegin(), reversed.rend()};
    }

private:
    std::vector<std::uint32_t> limbs_;
};

// Zeros at the end of a fraction add nothing to its value. One digit is kept, so the text is not
// empty.
void drop_trailing_zeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

// Works on the magnitude; the caller has to see to the sign. Expects a finite x, as infinity and
// NaN get no case of their own.
DecimalDigits exact_decimal(float x) {
    x = std::fabs(x);
    if (x == 0.0f) return {"0", 0};
    // x = significand * 2^exponent exactly, significand < 2^24.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const int biased = static_cast<int>(bits >> 23);
    std::uint32_t significand = bits & 0x7FFFFFu;
    // Subnormal numbers have a zero exponent field and no hidden bit, and count in units of
    // 2^-149.
    int exponent = -149;
    if (biased != 0) {
        significand |= 0x800000u;
        exponent = biased - 150;
    }
    // With exponent < 0: x = significand * 5^-exponent / 10^-exponent.
    BigUnsigned scaled(significand);
    // Only one of these two loops runs, as exponent cannot be both above and below 0.
    for (int i = 0; i < exponent; ++i) scaled.multiply(2);
    for (int i = 0; i < -exponent; ++i) scaled.multiply(5);
    DecimalDigits result;
    result.digits = scaled.decimal();
    const int point_shift = std::min(exponent, 0);  // decimal places of the integer
    const int integer_length = static_cast<int>(result.digits.size());
    // For 0.5 the significand is 2^23 and exponent is -24. 2^23 * 5^24 = 5 * 10^23 has 24 digits,
    // so the result is "5" with exponent 24 - 24 = 0. This must be taken before the trailing zeros
    // are dropped, as it counts them.
    result.exponent = integer_length + point_shift;
    drop_trailing_zeros(result.digits);
    return result;
}

// Rounds half up by the first dropped digit alone, which is enough when the digits are exact.
DecimalDigits round_digits(const DecimalDigits& number, int count) {
    if (static_cast<int>(number.digits.size()) <= count) {
        DecimalDigits same = number;
        drop_trailing_zeros(same.digits);
        return same;
    }
    DecimalDigits result{number.digits.substr(0, static_cast<std::size_t>(count)), number.exponent};
    if (number.digits[static_cast<std::size_t>(count)] >= '5') {
        int position = count - 1;
        // A carry runs left through the nines. "9996" with exponent 4, cut to 3 digits, goes from
        // "999" to "000", then to "1000" with exponent 5, and ends as "1": 0.1 * 10^5 = 10000.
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
