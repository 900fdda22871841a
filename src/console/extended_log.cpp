// ln x = k ln 2 + ln m with x = m 2^k and m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh(s) = 2 s (1 + s^2/3 + s^4/5 + ...) with s = (m - 1)/(m + 1).
// Everything that decides the last bit is carried as a pair of long doubles
// (about 128 bits), so the one rounding at the end is the only one that counts.
#include "console/extended_log.h"

#include <cmath>

namespace dipcalc {

namespace {

// hi + lo with |lo| at most half a unit in the last place of hi.
struct Pair {
    long double hi;
    long double lo;
};

Pair fast_two_sum(long double a, long double b) {  // |a| >= |b|
    const long double sum = a + b;
    return {sum, b - (sum - a)};
}

Pair two_sum(long double a, long double b) {
    const long double sum = a + b;
    const long double b_part = sum - a;
    return {sum, (a - (sum - b_part)) + (b - b_part)};
}

// Veltkamp's split of a 64-bit significand into two halves of 32 bits.
Pair split(long double a) {
    const long double scaled = a * 4294967297.0L;  // 2^32 + 1
    const long double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

Pair two_product(long double a, long double b) {
    const long double product = a * b;
    const Pair x = split(a);
    const Pair y = split(b);
    const long double error =
        ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
    return {product, error};
}

Pair add(Pair a, Pair b) {
    const Pair sum = two_sum(a.hi, b.hi);
    return fast_two_sum(sum.hi, sum.lo + a.lo + b.lo);
}

Pair multiply(Pair a, Pair b) {
    const Pair product = two_product(a.hi, b.hi);
    return fast_two_sum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

Pair divide(long double a, Pair b) {
    const long double quotient = a / b.hi;
    const Pair back = two_product(quotient, b.hi);
    // a - back.hi is exact: both are within a factor two of each other.
    const long double remainder = ((a - back.hi) - back.lo) - quotient * b.lo;
    return fast_two_sum(quotient, remainder / b.hi);
}

// 1/(2i + 1) as a pair.
Pair odd_reciprocal(int i) { return divide(1.0L, Pair{2.0L * i + 1.0L, 0.0L}); }

constexpr Pair ln2{0xb.17217f7d1cf79acp-4L, -0xd.871319ff0342543p-70L};

// With |s| <= 0.1716, s^2 <= 0.0295: the terms from s^20 on are below 2^-101
// of the sum and are summed in plain long double; the first ten in pairs.
constexpr int pair_terms = 10;
constexpr int all_terms = 28;

Pair log_of_reduced(long double m) {
    const long double f = m - 1.0L;  // exact for m in [0.5, 2]
    const Pair s = divide(f, two_sum(m, 1.0L));
    const Pair z = multiply(s, s);

    long double tail = 0.0L;
    for (int i = all_terms; i >= pair_terms; --i) tail = tail * z.hi + 1.0L / (2.0L * i + 1.0L);
    Pair series{tail, 0.0L};
    for (int i = pair_terms - 1; i >= 0; --i) series = add(multiply(series, z), odd_reciprocal(i));

    const Pair half_log = multiply(s, series);
    return {2.0L * half_log.hi, 2.0L * half_log.lo};
}

}  // namespace

long double extended_log(long double x) {
    int k = 0;
    long double m = std::frexp(x, &k);  // x = m 2^k, m in [0.5, 1)
    if (m < 0.70710678118654752440L) {
        m *= 2.0L;
        --k;
    }
    const Pair log_m = log_of_reduced(m);
    if (k == 0) return log_m.hi + log_m.lo;
    const Pair k_ln2 = multiply(Pair{static_cast<long double>(k), 0.0L}, ln2);
    const Pair sum = add(k_ln2, log_m);
    return sum.hi + sum.lo;
}

}  // namespace dipcalc
