// The step runner of the two formulas: each step evaluates one expression in
// extended precision and stores it once as a single. The runner calls the
// screen's hook (the break poll) before every step, then evaluates, then
// stores; a failing step raises its run-time error at the step's own site and
// stores nothing.
//
// Error sites: the segment names the formula, the offset is the step number
// (1 to 17 for the loading coil, 1 to 11 for the close-wound coil).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "numerics/bit_cast.h"
#include "console/endings.h"
#include "numerics/extended.h"
#include "console/numeric.h"

namespace dipcalc {

// The constants both formulas use, exact: 2, and the single nearest to pi.
namespace formula_constants {
inline const Extended k2(2.0f);
inline const Extended pi(bit_cast<float>(0x40490FDBu));
}  // namespace formula_constants

// Runs before each numbered step of a formula (on a screen: the break poll).
using BeforeStep = std::function<void()>;

// Values are the stored singles of one run; View is the same values seen as
// extended operands, so that no step can compute in single by accident.
template <class Values, class View>
struct FormulaStep {
    std::uint16_t number;
    Extended (*evaluate)(const View& operands);
    float& (*target)(Values& values);
};

template <class Values, class View>
void run_formula_steps(std::span<const FormulaStep<Values, View>> steps, std::uint16_t segment,
                       Values& values, const BeforeStep& before_each_step) {
    for (const auto& step : steps) {
        if (before_each_step) before_each_step();
        const Extended result = step.evaluate(View(values));
        step.target(values) = store_single(result, ErrorSite{segment, step.number});
    }
}

}  // namespace dipcalc
