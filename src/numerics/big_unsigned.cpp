/*
 * Arithmetic on unsigned integers of any size, held as 32-bit limbs with the least significant
 * first. Operations work in place, carrying through 64-bit intermediates, and those that can leave
 * zero limbs at the top end with trim. That normal form, with no zero top limb except the single
 * limb of zero itself, is what compare and bit_length rely on. Other methods cut 128-bit windows
 * out of the number or write it in decimal.
 */
#include "numerics/big_unsigned.h"

#include <bit>

namespace dipcalc {

BigUnsigned::BigUnsigned(Unsigned128 value)
    : limbs_{static_cast<std::uint32_t>(value.low), static_cast<std::uint32_t>(value.low >> 32),
             static_cast<std::uint32_t>(value.high), static_cast<std::uint32_t>(value.high >> 32)} {
    trim();
}

// The exponent must not be negative. For 200 the ladder is built up to 10^192 (rung 3), and a copy
// of that rung is multiplied by the remaining 10^8, leaving the ladder unchanged.
BigUnsigned BigUnsigned::power_of_ten(int exponent) {
    // 10^(64 j): a number near 10^4951 costs a few passes, not hundreds. The
    // rungs are built as far as asked for, so a program that only reads
    // numbers as typed pays for none of them; each thread has its own.
    constexpr int step = 64;
    thread_local std::vector<BigUnsigned> ladder{BigUnsigned(1)};
    const auto rung = static_cast<std::size_t>(exponent / step);
    while (ladder.size() <= rung) {
        ladder.push_back(ladder.back());
        ladder.back().multiply_by_power_of_ten(step);
    }
    BigUnsigned power = ladder[rung];
    power.multiply_by_power_of_ten(exponent % step);
    return power;
}

// Long multiplication into a separate vector, so `other` may be this same number.
void BigUnsigned::multiply(const BigUnsigned& other) {
    std::vector<std::uint32_t> product(limbs_.size() + other.limbs_.size(), 0u);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
            // This cannot overflow: (2^32 - 1)^2 plus two addends of at most 2^32 - 1 is exactly
            // 2^64 - 1.
            const std::uint64_t t = static_cast<std::uint64_t>(limbs_[i]) * other.limbs_[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    limbs_ = std::move(product);
    trim();
}

void BigUnsigned::trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
}

void BigUnsigned::multiply_add(std::uint32_t factor, std::uint32_t addend) {
    // The addend enters as the carry into the lowest limb, so one pass does both steps.
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
}

void BigUnsigned::multiply_by_power_of_ten(int exponent) {
    // 10^9 is the largest power of ten that fits in 32 bits; an exponent of 20 takes two such
    // passes and one by 100.
    for (; exponent >= 9; exponent -= 9) multiply_add(1000000000u);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    multiply_add(rest);
}

void BigUnsigned::shift_left(int bits) {
    // Zero has to stay a single limb; inserting low limbs would leave zeros at the top.
    if (is_zero()) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    const int rest = bits % 32;
    // Going on would shift a 32-bit limb by 32, which is undefined.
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
    // Runs from the top limb down, as each limb's lowest bit becomes the top bit of the limb
    // below.
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
        const std::uint32_t next = *limb << 31;
        *limb = (*limb >> 1) | carry;
        carry = next;
    }
    trim();
}

// Leaves the quotient in place and returns the remainder; the divisor must not be zero. The
// running remainder stays below the divisor, so each partial quotient fits in 32 bits.
std::uint32_t BigUnsigned::divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
        const std::uint64_t dividend = (remainder << 32) | *limb;
        *limb = static_cast<std::uint32_t>(dividend / divisor);
        remainder = dividend % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
}

// Needs `other` to be no larger than this number, because a borrow out of the top limb is dropped.
void BigUnsigned::subtract(const BigUnsigned& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Summed in 64 bits, so a limb of 2^32 - 1 plus a borrow does not wrap to 0.
        const std::uint64_t taken = (i < other.limbs_.size() ? other.limbs_[i] : 0u) + borrow;
        borrow = limbs_[i] < taken ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - taken);
    }
    trim();
}

int BigUnsigned::bit_length() const {
    // Zero gives 0, since its one limb has 32 leading zeros.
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

// The 128 bits starting at bit `shift`, with zeros read past the top. A shift of 40 takes limbs 1
// to 4 moved right by 8, and limb 5 supplies the top 8 bits.
Unsigned128 BigUnsigned::bits_from(int shift) const {
    const std::size_t first = static_cast<std::size_t>(shift / 32);
    const int offset = shift % 32;
    auto limb = [&](std::size_t i) -> std::uint64_t { return i < limbs_.size() ? limbs_[i] : 0u; };
    Unsigned128 bits{};
    for (std::size_t i = 4; i-- > 0;) bits = dipcalc::shift_left(bits, 32) + Unsigned128{0, limb(first + i)};
    if (offset == 0) return bits;
    // The fifth limb's low bits fill the top that the shift empties.
    return shift_right(bits, offset) + dipcalc::shift_left(Unsigned128{0, limb(first + 4)}, 128 - offset);
}

// Numbers of up to 128 bits come back exactly, not aligned to the top. For longer ones the top 128
// bits are kept, and the lowest is set if a dropped bit was 1, so later rounding can still tell an
// exact half from slightly more.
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

std::string BigUnsigned::decimal() const {
    BigUnsigned rest = *this;
    std::string reversed;
    do {
        // Each division yields nine digits, lowest first, with zeros kept because inner chunks
        // need them: 1000000007 gives chunks 7 and 1. The last chunk's surplus zeros are removed
        // afterwards, leaving one digit for zero.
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
    // More limbs means a larger number only because both sides are trimmed.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace dipcalc
