/*
 * Computes the coil from a table of eleven steps, each a formula on extended operands paired with
 * the single in CoilDesign that takes its result. Later steps read those stored singles, so the
 * rounding at each store is part of the answer. The order of the table therefore matters as much
 * as its formulas.
 */
#include "calculator/close_wound_coil.h"


namespace dipcalc {

namespace {

struct Run {
    CoilEntries in;
    CoilDesign design;
};

// The entries and the stored values as exact extended operands.
struct Operands {
    // Copies the values as they stand in the run at this moment; a result stored afterwards is
    // seen only by operands built after it.
    explicit Operands(const Run& run)
        : wire_diameter(run.in.wire_diameter),
          form_diameter(run.in.form_diameter),
          wanted_inductance(run.in.wanted_inductance),
          wire_inches(run.design.wire_inches),
          form_radius(run.design.form_radius),
          disc_a(run.design.disc_a),
          disc_b(run.design.disc_b),
          disc_root(run.design.disc_root),
          unrounded_turns(run.design.unrounded_turns),
          turns(run.design.turns),
          pi_copy(run.design.pi_copy),
          wire_length_in(run.design.wire_length_in) {}
    Extended wire_diameter, form_diameter, wanted_inductance;
    Extended wire_inches, form_radius, disc_a, disc_b, disc_root, unrounded_turns, turns, pi_copy,
        wire_length_in;
};

// Constants, exact singles.
using formula_constants::k2;
using formula_constants::pi;
const Extended k4(4.0f);
const Extended k9(9.0f);
const Extended k10(10.0f);
const Extended k12(12.0f);
const Extended k100(100.0f);
const Extended k1000(1000.0f);
const Extended k_half(0.5f);

// The field is a template argument, so each use is a plain function that fits in the step table
// without captures.
template <float CoilDesign::*member>
float& stored(Run& run) {
    return run.design.*member;
}

using Step = FormulaStep<Run, Operands>;
using O = Operands;

// Each expression in evaluation order: innermost parentheses first, then left to right.
const Step steps[] = {
    {1, [](const O& o) { return o.wire_diameter / k1000; }, stored<&CoilDesign::wire_inches>},
    {2, [](const O& o) { return o.form_diameter / k2; }, stored<&CoilDesign::form_radius>},
    // The discriminant's two parts are stored apart, each rounded to a single.
    {3, [](const O& o) { return (power(o.wire_inches, 2) * k100) * power(o.wanted_inductance, 2); },
     stored<&CoilDesign::disc_a>},
    {4,
     [](const O& o) {
         // For 100 mil wire, a 2 inch form and 10 microhenries, the radius is 1 and the wire 0.1
         // inch: this part is 1 * 4 * 10 * (9 + 1) = 400, and the part before it 0.01 * 100 * 100
         // = 100.
         return ((power(o.form_radius, 2) * k4) * o.wanted_inductance) *
                ((k9 * o.form_radius) + (k10 * o.wire_inches));
     },
     stored<&CoilDesign::disc_b>},
    {5, [](const O& o) { return square_root(o.disc_a + o.disc_b); }, stored<&CoilDesign::disc_root>},
    {6,
     [](const O& o) {
         // The quadratic formula with the plus sign, for the larger root. The same coil gives (10
         // + 22.36) / 2, about 16.18 turns, and from these a winding of 1.618 inches and about
         // 101.66 inches of wire. The divisor is 0 when the form diameter is.
         return ((k10 * o.wire_inches) * o.wanted_inductance + o.disc_root) /
                (power(o.form_radius, 2) * k2);
     },
     stored<&CoilDesign::unrounded_turns>},
    {7, [](const O& o) { return round_to_hundredths(o.unrounded_turns); },
     stored<&CoilDesign::turns>},
    {8, [](const O& o) { return o.wire_inches * o.turns; }, stored<&CoilDesign::coil_length>},
    {9, [](const O&) { return pi; }, stored<&CoilDesign::pi_copy>},
    // The full form diameter, not the radius.
    {10, [](const O& o) { return (o.form_diameter * o.pi_copy) * o.turns; },
     stored<&CoilDesign::wire_length_in>},
    {11, [](const O& o) { return o.wire_length_in / k12; }, stored<&CoilDesign::wire_length_ft>},
};

}  // namespace

Extended round_to_hundredths(const Extended& turns) {
    // 16.184 becomes floor(1618.9) / 100 = 16.18, and -0.125 becomes floor(-12) / 100 = -0.12, the
    // half going up and not away from zero.
    return floor_value((k100 * turns) + k_half) / k100;
}

CoilDesign close_wound_coil(const CoilEntries& in, const BeforeStep& before_each_step) {
    Run run{in, {}};
    run_formula_steps<Run, Operands>(steps, close_wound_coil_segment, run, before_each_step);
    return run.design;
}

}  // namespace dipcalc
