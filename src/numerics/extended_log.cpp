// ln x = k ln 2 + ln c + 2 atanh(s), with x = m 2^k, m in [sqrt(1/2), sqrt(2)),
// c the nearest multiple of 1/32 to m and s = (m - c)/(m + c), so |s| < 1/90
// and the series 2 s (1 + s^2/3 + s^4/5 + ...) needs eleven terms. All of it
// is carried in WideValue (128-bit significands); the constants ln 2 and
// ln c come from the same series, once, on first use.
//
// Next to 1 the logarithm of 1 + y is y + C with C about -y^2/2, whose bits
// start at the rounding position of y when y is a few units of 2^-64: there
// the exact y and a wide C are added with C's lowest bits kept as a sticky
// bit, so the one rounding sees them.
#include <array>
#include <optional>

#include "numerics/extended.h"
#include "numerics/wide_value.h"

namespace dipcalc {

namespace {

constexpr int grid = 32;              // c = g / grid
constexpr int highest_g = 46;         // above sqrt(2) * 32 = 45.3
constexpr int reduced_terms = 11;     // |s| < 1/90: s^22 / 23 < 2^-147
constexpr int constant_terms = 44;    // |s| <= 1/3 (for ln 2): 9^-44 / 89 < 2^-145

struct Constants {
    std::array<WideValue, constant_terms> odd_reciprocals;  // 1 / (2i + 1)
    WideValue ln2;
};

// 2 atanh(s) = 2 s (1/1 + z/3 + z^2/5 + ...), z = s^2, with `terms` terms.
WideValue twice_atanh(const WideValue& s, int terms, const Constants& c) {
    const WideValue z = s * s;
    WideValue series = c.odd_reciprocals[static_cast<std::size_t>(terms - 1)];
    for (int i = terms - 2; i >= 0; --i) series = series * z + c.odd_reciprocals[static_cast<std::size_t>(i)];
    WideValue result = s * series;
    ++result.exponent;
    return result;
}

// 2 atanh((p - q) / (p + q)) = ln(p / q) for small positive integers.
WideValue log_of_ratio(std::uint64_t p, std::uint64_t q, const Constants& c) {
    if (p == q) return {};
    WideValue s = p > q ? wide_ratio(p - q, p + q) : wide_ratio(q - p, p + q);
    s.negative = p < q;
    return twice_atanh(s, constant_terms, c);
}

Constants make_constants() {
    Constants c;
    c.odd_reciprocals[0] = wide_integer(1);
    for (int i = 1; i < constant_terms; ++i) {
        c.odd_reciprocals[static_cast<std::size_t>(i)] = wide_ratio(1, static_cast<std::uint64_t>(2 * i + 1));
    }
    c.ln2 = log_of_ratio(2, 1, c);
    return c;
}

const Constants& constants() {
    static const Constants c = make_constants();
    return c;
}

// ln(g / grid), each computed on its first use: a run that takes a few
// logarithms needs only a few of them. Each thread keeps its own.
const WideValue& ln_grid(std::uint64_t g, const Constants& c) {
    thread_local std::array<std::optional<WideValue>, highest_g + 1> table;
    std::optional<WideValue>& entry = table[static_cast<std::size_t>(g)];
    if (!entry) entry = log_of_ratio(g, grid, c);
    return *entry;
}

// m as a fixed-point number with 64 fraction bits, and k, with x = m 2^k.
struct Reduced {
    Unsigned128 m;
    int k;
};

Reduced reduce(const Extended::Parts& x) {
    constexpr std::uint64_t sqrt2_significand = 0xB504F333F9DE6484ull;  // sqrt(2) * 2^63
    if (x.significand >= sqrt2_significand) return {{0, x.significand}, x.exponent + 64};
    return {shift_left(Unsigned128{0, x.significand}, 1), x.exponent + 63};
}

// exact + small with |small| < |exact| / 4 and `exact` holding at most 64
// significant bits, rounded once: small is aligned below exact with jamming.
Extended rounded_sum(const WideValue& exact, const WideValue& small) {
    const Unsigned128 x = shift_right(exact.significand, 1);  // loses nothing
    const int exponent = exact.exponent + 1;
    const Unsigned128 y = shift_right_jamming(small.significand, exponent - small.exponent);
    const Unsigned128 sum = exact.negative == small.negative ? x + y : x - y;
    return Extended::from_parts(exact.negative, sum, exponent);
}

// ln(1 + y) = y + C, C = -y s + 2 s^3 (1/3 + s^2/5 + ...), s = y / (2 + y),
// for m = 1 + y (64 fraction bits) within 1/64 of 1.
Extended log_near_one(const Unsigned128& m, const Constants& c) {
    const Unsigned128 one{1, 0};
    const bool below = m < one;
    const Unsigned128 magnitude = below ? one - m : m - one;
    if (is_zero(magnitude)) return Extended::from_integer(0);
    const WideValue y = wide_value(below, magnitude, -64);
    const WideValue s = y * reciprocal(wide_value(false, m + one, -64));
    const WideValue z = s * s;
    WideValue series = c.odd_reciprocals[reduced_terms - 1];
    for (int i = reduced_terms - 2; i >= 1; --i) series = series * z + c.odd_reciprocals[static_cast<std::size_t>(i)];
    WideValue cubic = s * z * series;
    ++cubic.exponent;
    return rounded_sum(y, cubic - y * s);
}

}  // namespace

Extended natural_log(const Extended& x) {
    if (x.failed()) return x;
    const Extended::Parts p = x.parts();
    if (p.significand == 0 || p.negative) return Extended::failure(ErrorNumber::illegal_function_call);
    const Constants& c = constants();
    const Reduced r = reduce(p);
    const std::uint64_t g = shift_right(r.m + Unsigned128{0, 1ull << 58}, 59).low;
    if (r.k == 0 && g == grid) return log_near_one(r.m, c);
    const Unsigned128 grid_point = shift_left(Unsigned128{0, g}, 59);
    // m - c and m + c are exact; their scale 2^-64 cancels in the quotient.
    const bool below = r.m < grid_point;
    const WideValue difference = wide_value(below, below ? grid_point - r.m : r.m - grid_point, 0);
    const WideValue s = difference * reciprocal(wide_value(false, r.m + grid_point, 0));
    const WideValue sum = (wide_integer(r.k) * c.ln2 + ln_grid(g, c)) + twice_atanh(s, reduced_terms, c);
    return Extended::from_parts(sum.negative, sum.significand, sum.exponent);
}

}  // namespace dipcalc
