// A decimal digits * 10^e rounded once into the extended format, by exact
// integer arithmetic: a product when e >= 0, and a quotient to 66 or 67
// bits with its remainder as the sticky bit when e < 0.
#include "numerics/big_unsigned.h"
#include "numerics/extended.h"

namespace dipcalc {

namespace {

// The decimal exponents beyond which any digit string of the given length
// is certainly zero or certainly overflow, so the big numbers stay small:
// 10^4933 exceeds the largest value, and 10^-4952 is below half the smallest.
constexpr int largest_decimal_exponent = 4932;
constexpr int smallest_decimal_exponent = -4952;

// n / d rounded once, as a quotient q in [2^65, 2^67) times a power of two
// and the remainder as a sticky bit. q is estimated from the top bits of n
// and d and then corrected by exact products, a step at a time.
Extended rounded_quotient(BigUnsigned n, BigUnsigned d, bool negative) {
    const int scale = d.bit_length() - n.bit_length() + 66;
    if (scale >= 0) {
        n.shift_left(scale);
    } else {
        d.shift_left(-scale);
    }
    if (d.bit_length() < 64) {  // the estimate wants 64 bits of d
        const int widen = 64 - d.bit_length();
        n.shift_left(widen);
        d.shift_left(widen);
    }
    const int low = d.bit_length() - 64;
    const std::uint64_t d_top = d.bits_from(low).low;
    const Unsigned128 n_top = n.bits_from(low + 3);  // 127 bits, so below d_top * 2^64
    const Division64 first = divide(n_top.high, n_top.low, d_top);
    const Division64 second = divide(first.remainder >> 61, first.remainder << 3, d_top);
    Unsigned128 quotient = shift_left(Unsigned128{0, first.quotient}, 3) + Unsigned128{0, second.quotient};

    BigUnsigned product = d;
    product.multiply(BigUnsigned(quotient));
    while (compare(product, n) > 0) {
        product.subtract(d);
        quotient = quotient - Unsigned128{0, 1};
    }
    n.subtract(product);
    while (compare(n, d) >= 0) {
        n.subtract(d);
        quotient = quotient + Unsigned128{0, 1};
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
        n.multiply(BigUnsigned::power_of_ten(exponent10));
        const int shift = n.bit_length() > 128 ? n.bit_length() - 128 : 0;
        return from_parts(negative, n.top_bits_jammed(), shift);
    }
    return rounded_quotient(n, BigUnsigned::power_of_ten(-exponent10), negative);
}

}  // namespace dipcalc
