// Both formulas against the MPFR reference over seeded random inputs:
// DIPCALC_DIFFERENTIAL_CASES sets the number of cases (default 100000 of
// each formula), DIPCALC_DIFFERENTIAL_SEED the seed.
#include <gtest/gtest.h>

#include "console/numeric.h"
#include "differential/formula_comparison.h"

namespace dipcalc {
namespace {

using differential::case_count;

TEST(FormulasAgainstReference, SeededRandomCasesAgreeBitForBit) {
    const std::uint64_t count = case_count("DIPCALC_DIFFERENTIAL_CASES", 100000);
    const std::uint64_t seed = case_count("DIPCALC_DIFFERENTIAL_SEED", 20240601);
    int shown = 0;
    const differential::Tally tally = differential::run_cases(seed, count, [&](const std::string& d) {
        if (++shown <= 20) ADD_FAILURE() << d;
    });
    EXPECT_EQ(tally.differences, 0u) << "of " << tally.cases << " cases, seed " << seed;
    std::printf("%llu cases of each formula, seed %llu; outcomes of the reference:\n%s",
                static_cast<unsigned long long>(tally.cases),
                static_cast<unsigned long long>(seed), differential::describe(tally).c_str());
}

}  // namespace
}  // namespace dipcalc
