/*
 * Does exact arithmetic on unsigned integers of any size, held as 32-bit limbs with the least
 * significant first. The operations change the number in place and carry between limbs in 64-bit
 * intermediates or by shifted-out bits. They leave no zero limb on top, and bit_length and compare
 * rely on that.
 */
#include "console/big_unsigned.h"

#include <bit>

namespace dipcalc {

// The last limb stays even when it is 0, so zero is one zero limb and back() is valid.
void BigUnsigned::trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
}

void BigUnsigned::multiply_add(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry of at most 2^32 - 1 is below 2^64.
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    // Needed for a factor of 0, which turns all the limbs to zero.
    trim();
}

void BigUnsigned::multiply_by_power_of_ten(int exponent) {
    // 10^9 is the largest power of ten that fits a limb. An exponent of 20 takes two of these
    // rounds and then a factor of 100.
    for (; exponent >= 9; exponent -= 9) multiply_add(1000000000u);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    multiply_add(rest);
}

void BigUnsigned::shift_left(int bits) {
    // Zero limbs put below a zero would leave zero limbs on top.
    if (is_zero()) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    const int rest = bits % 32;
    // Without this return the loop would shift a 32-bit limb by 32, which is undefined.
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (auto& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
}

void BigUnsigned::shift_right_one() {
    std::uint32_t carry = 0;
    // From the top limb down, as each limb's lowest bit becomes the highest bit of the limb below.
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
        const std::uint32_t next = *limb << 31;
        *limb = (*limb >> 1) | carry;
        carry = next;
    }
    trim();
}

std::uint32_t BigUnsigned::divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
        // The remainder is below the divisor, so each quotient fits 32 bits. The divisor must not
        // be 0.
        const std::uint64_t dividend = (remainder << 32) | *limb;
        *limb = static_cast<std::uint32_t>(dividend / divisor);
        remainder = dividend % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
}

// Requires other to be no larger than this number; a borrow left after the top limb is dropped.
void BigUnsigned::subtract(const BigUnsigned& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Held in 64 bits because a limb of 2^32 - 1 plus a borrow reaches 2^32.
        const std::uint64_t taken = (i < other.limbs_.size() ? other.limbs_[i] : 0u) + borrow;
        borrow = limbs_[i] < taken ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - taken);
    }
    trim();
}

int BigUnsigned::bit_length() const {
    return static_cast<int>(32 * limbs_.size()) - std::countl_zero(limbs_.back());
}

Unsigned128 BigUnsigned::low_bits() const {
    Unsigned128 bits{};
    for (std::size_t i = 0; i < limbs_.size() && i < 4; ++i) {
        const std::uint64_t limb = limbs_[i];
        if (i < 2) {
            bits.low |= limb << (32 * i);
        } else {
            bits.high |= limb << (32 * (i - 2));
        }
    }
    return bits;
}

// Gives the top 128 bits, with the lowest bit set if a 1 was cut off below them, so a later
// rounding can tell an exact value from an inexact one. For 170 bits the shift is 42: one whole
// limb goes, then ten single bits.
Unsigned128 BigUnsigned::top_bits_jammed() const {
    const int shift = bit_length() - 128;
    if (shift <= 0) return low_bits();
    BigUnsigned top = *this;
    const std::size_t whole_limbs = static_cast<std::size_t>(shift / 32);
    bool lost = false;
    for (std::size_t i = 0; i < whole_limbs; ++i) lost = lost || top.limbs_[i] != 0;
    top.limbs_.erase(top.limbs_.begin(), top.limbs_.begin() + static_cast<std::ptrdiff_t>(whole_limbs));
    for (int i = 0; i < shift % 32; ++i) {
        lost = lost || (top.limbs_[0] & 1) != 0;
        top.shift_right_one();
    }
    Unsigned128 bits = top.low_bits();
    if (lost) bits.low |= 1;
    return bits;
}

// Divides a copy, so the number itself is kept. Each division yields nine digits, lowest first,
// including zeros that matter inside the number.
std::string BigUnsigned::decimal() const {
    BigUnsigned rest = *this;
    std::string reversed;
    do {
        std::uint32_t chunk = rest.divide(1000000000u);
        for (int i = 0; i < 9; ++i) {
            reversed += static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    } while (!rest.is_zero());
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();  // leading zeros
    return {reversed.rbegin(), reversed.rend()};
}

int compare(const BigUnsigned& a, const BigUnsigned& b) {
    // More limbs means larger only because neither number has zero limbs on top.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace dipcalc
