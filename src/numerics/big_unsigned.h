// An unsigned integer of any size, for exact decimal work: the digits of a
// single, and the rounding of a typed decimal into the extended format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numerics/unsigned_128.h"

namespace dipcalc {

class BigUnsigned {
public:
    explicit BigUnsigned(std::uint32_t value = 0) : limbs_{value} {}
    explicit BigUnsigned(Unsigned128 value);
    // 10^exponent for 0 <= exponent < 5120, from a table built on first use.
    static BigUnsigned power_of_ten(int exponent);

    void multiply_add(std::uint32_t factor, std::uint32_t addend = 0);
    void multiply_by_power_of_ten(int exponent);  // exponent >= 0, one limb pass per 9
    void multiply(const BigUnsigned& other);
    void shift_left(int bits);                    // bits >= 0
    void shift_right_one();
    // Divides in place and gives the remainder.
    std::uint32_t divide(std::uint32_t divisor);
    // this -= other, for other <= this.
    void subtract(const BigUnsigned& other);

    bool is_zero() const { return limbs_.size() == 1 && limbs_[0] == 0; }
    int bit_length() const;
    // The top 128 bits (this >> shift with shift = bit_length() - 128, or the
    // whole number when shorter), the lowest bit jammed with any bit below.
    Unsigned128 top_bits_jammed() const;
    // The low 128 bits.
    Unsigned128 low_bits() const;
    // The 128 bits from bit `shift` up: (this >> shift) mod 2^128.
    Unsigned128 bits_from(int shift) const;
    std::string decimal() const;

    friend int compare(const BigUnsigned& a, const BigUnsigned& b);  // -1, 0, 1

private:
    void trim();

    std::vector<std::uint32_t> limbs_;  // least significant first
};

}  // namespace dipcalc
