#include "calculator/loading_coil_inductance.h"


namespace dipcalc {

namespace {

struct Run {
    DipoleEntries in;
    LoadingCoilSteps steps;
};

// The entries and the stored step results as exact extended operands.
struct Operands {
    explicit Operands(const Run& run)
        : A(run.in.A), B(run.in.B), D(run.in.D), F(run.in.F) {
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = Extended(run.steps.t[i]);
    }
    Extended A, B, D, F;
    std::array<Extended, 18> t;
};

// Constants, exact: the integers are singles, one million is a double.
using formula_constants::k2;
using formula_constants::pi;
const Extended k1(1.0f);
const Extended k24(24.0f);
const Extended k68(68.0f);
const Extended k234(234.0f);  // steps 3, 6 and 11
const Extended k243(243.0f);  // step 1: a different constant, on purpose
const Extended k1000000(1000000.0);

template <std::size_t i>
float& t(Run& run) {
    return run.steps.t[i];
}

using Step = FormulaStep<Run, Operands>;

// Each expression in evaluation order: innermost parentheses first, then left to right.
const Step steps[] = {
    {1, [](const Operands& o) { return ((k243 / o.F - o.B) / o.D) * k24 - k1; }, t<1>},
    {2, [](const Operands& o) { return natural_log(o.t[1]); }, t<2>},
    {3, [](const Operands& o) { return k1 - ((o.F * o.B) / k234); }, t<3>},
    {4, [](const Operands& o) { return power(o.t[3], 2) - k1; }, t<4>},
    {5, [](const Operands& o) { return o.t[4] * o.t[2]; }, t<5>},
    {6, [](const Operands& o) { return o.t[5] / ((k234 / o.F) - o.B); }, t<6>},
    {7, [](const Operands& o) { return ((o.A / k2 - o.B) / o.D) * k24 - k1; }, t<7>},
    {8, [](const Operands& o) { return natural_log(o.t[7]); }, t<8>},
    {9, [](const Operands& o) { return (o.F * o.A) / k2; }, t<9>},
    // The product F * B enters unrounded.
    {10, [](const Operands& o) { return o.t[9] - (o.F * o.B); }, t<10>},
    {11, [](const Operands& o) { return o.t[10] / k234; }, t<11>},
    {12, [](const Operands& o) { return (power(o.t[11], 2) - k1) * o.t[8]; }, t<12>},
    {13, [](const Operands& o) { return o.t[12] / ((o.A / k2) - o.B); }, t<13>},
    {14, [](const Operands& o) { return o.t[6] - o.t[13]; }, t<14>},
    {15, [](const Operands&) { return pi; }, t<15>},
    {16, [](const Operands& o) { return ((power(o.t[15], 2) * power(o.F, 2)) * k68) / k1000000; },
     t<16>},
    // The reciprocal first, then the product: not t14 / t16.
    {17, [](const Operands& o) { return (k1 / o.t[16]) * o.t[14]; }, t<17>},
};

}  // namespace

LoadingCoilSteps loading_coil_inductance(const DipoleEntries& in, const BeforeStep& before_each_step) {
    Run run{in, {}};
    run_formula_steps<Run, Operands>(steps, loading_coil_segment, run, before_each_step);
    return run.steps;
}

}  // namespace dipcalc
