#include "fullwave/dipole_deck.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "fullwave/number_text.h"

namespace dipcalc {

namespace {

constexpr double metres_per_foot = 0.3048;
constexpr double metres_per_inch = 0.0254;
constexpr double metres_per_wavelength_at_1_MHz = 299.792458;
// The kernels' shortest segment, in radii: the thin-wire kernel's and the
// extended kernel's.
constexpr double thin_wire_radii = 8;
constexpr double extended_kernel_radii = 2;
// Below this many segments over the wire the answer moves by more than a
// percent (41 segments: 7.43 uHy against 7.36 converged for the typical entries).
constexpr int fewest_segments = 41;
// Segments aimed at stay this far above a kernel's limit, so that rounding
// the pieces to whole segments keeps them above it.
constexpr double radius_margin = 1.5;

// The feed (or coil) segment's length s and the segments between the feed
// and a coil: the feed and coil segments and the k-1 between them are all s
// long, so that a coil segment's centre falls exactly on B.
void place_coils(DipoleLayout& layout, double target) {
    if (layout.coil_m == 0) {
        layout.feed_segment_m = target;
        layout.inner_segments = 0;
        return;
    }
    const double k = std::max(1.0, std::round(layout.coil_m / target));
    layout.feed_segment_m = layout.coil_m / k;
    layout.inner_segments = static_cast<int>(k) - 1;
}

double outer_piece_m(const DipoleLayout& layout) {
    const double coil_end = layout.coil_m + layout.feed_segment_m / 2;
    return layout.half_length_m - coil_end;
}

double shortest_segment_m(const DipoleLayout& layout) {
    const double outer = outer_piece_m(layout);
    return std::min(layout.feed_segment_m, layout.outer_segments ? outer / layout.outer_segments : layout.feed_segment_m);
}

std::optional<DipoleLayout> laid_out(DipoleLayout layout, double target) {
    place_coils(layout, target);
    const double outer = outer_piece_m(layout);
    if (outer < 0) return std::nullopt;
    layout.outer_segments = outer > 0 ? std::max(1, static_cast<int>(std::round(outer / target))) : 0;
    return layout;
}

// A piece of no segments (a coil segment ending at the tip) is left out.
void add_wire(std::string& deck, int tag, int segments, double from_m, double to_m, const DipoleLayout& layout) {
    if (segments == 0) return;
    const std::string z = general_text(layout.model.height_ft.value_or(0) * metres_per_foot, 9);
    deck += "GW " + std::to_string(tag) + ' ' + std::to_string(segments) + ' ' + general_text(from_m, 12) + " 0 " + z +
            ' ' + general_text(to_m, 12) + " 0 " + z + ' ' + general_text(layout.radius_m, 9) + '\n';
}

// The coils' network: each coil segment a port of admittance 1/(jX), no
// coupling between them. A coil of no reactance would be a short, an
// admittance nec2c cannot take: it is given a reactance of a micro-ohm,
// which changes nothing nec2c prints.
std::string network_card(const int (&coil_tags)[2], double x_ohm) {
    constexpr double least_ohm = 1e-6;
    if (std::abs(x_ohm) < least_ohm) x_ohm = std::copysign(least_ohm, x_ohm);
    const std::string y = general_text(-1 / x_ohm, 12);
    return "NT " + std::to_string(coil_tags[0]) + " 1 " + std::to_string(coil_tags[1]) + " 1 0 " + y + " 0 0 0 " + y +
           '\n';
}

std::string load_card(int tag, CoilLoad coil, double times) {
    const std::string head = "LD " + std::string(coil.kind == CoilLoad::Kind::reactance_ohm ? "4 " : "0 ") +
                             std::to_string(tag) + " 1 1 ";
    switch (coil.kind) {
        case CoilLoad::Kind::reactance_ohm: return head + "0 " + general_text(coil.value * times, 12) + '\n';
        case CoilLoad::Kind::henries: return head + "0 " + general_text(coil.value * times, 12) + " 0\n";
        case CoilLoad::Kind::farads: return head + "0 0 " + general_text(coil.value / times, 12) + '\n';
    }
    return {};
}

}  // namespace

double CoilLoad::reactance_at(double f_MHz) const {
    const double omega = 2 * std::numbers::pi * f_MHz * 1e6;
    switch (kind) {
        case Kind::reactance_ohm: return value;
        case Kind::henries: return omega * value;
        case Kind::farads: return -1 / (omega * value);
    }
    return 0;
}

int segments_aimed_at(const DipoleModel& model) { return model.height_ft ? over_ground_segments : target_segments; }

std::variant<DipoleLayout, ModelRefusal> lay_out_dipole(const DipoleModel& model) {
    return lay_out_dipole(model, segments_aimed_at(model));
}

int DipoleLayout::total_segments() const {
    return coils_on_feed() ? 1 + 2 * outer_segments : 1 + 2 * (inner_segments + 1 + outer_segments);
}

std::variant<DipoleLayout, ModelRefusal> lay_out_dipole(const DipoleModel& model, int segments) {
    if (!(model.A_ft > 0) || !(model.D_in > 0) || !(model.F_MHz > 0) || model.B_ft < 0)
        return ModelRefusal{"the model takes A, D and F above zero and B not below zero"};
    if (model.height_ft && !(*model.height_ft > 0)) return ModelRefusal{"the height must be above zero"};
    DipoleLayout base;
    base.model = model;
    base.half_length_m = model.A_ft * metres_per_foot / 2;
    base.radius_m = model.D_in * metres_per_inch / 2;
    base.coil_m = model.B_ft * metres_per_foot;
    if (base.coil_m >= base.half_length_m) return ModelRefusal{"B must be less than A/2: the coils would be off the wire"};
    if (2 * base.half_length_m > metres_per_wavelength_at_1_MHz / model.F_MHz)
        return ModelRefusal{"A is longer than a wavelength: the check models a shortened dipole"};
    if (model.height_ft && *model.height_ft * metres_per_foot <= base.radius_m)
        return ModelRefusal{"the wire would touch the ground at that height"};

    const double wanted = 2 * base.half_length_m / segments;
    std::optional<DipoleLayout> thickest;  // the extended kernel's layout, when it was too short somewhere
    for (const double radii : {thin_wire_radii, extended_kernel_radii}) {
        const double target = std::max(wanted, radius_margin * radii * base.radius_m);
        std::optional<DipoleLayout> layout = laid_out(base, target);
        if (!layout) return ModelRefusal{"the coils are too close to the ends of the wire for the model"};
        layout->extended_kernel = radii == extended_kernel_radii;
        const bool enough = layout->total_segments() >= std::min(segments, fewest_segments);
        if (enough && shortest_segment_m(*layout) >= radii * base.radius_m) return *layout;
        if (enough) thickest = layout;
    }
    const double thickest_in = 2 * (2 * base.half_length_m / fewest_segments) / (radius_margin * extended_kernel_radii) /
                               metres_per_inch;
    if (!thickest)
        return ModelRefusal{"the conductor is too thick for a thin-wire model of this length: D under " +
                            fixed_text(thickest_in, 2) + " in"};
    // The feed and coil segments are B long at most.
    if (thickest->feed_segment_m < extended_kernel_radii * base.radius_m)
        return ModelRefusal{"B is too close to the centre for this conductor: 0 or at least " +
                            fixed_text(extended_kernel_radii * base.radius_m / metres_per_foot + 0.005, 2) + " ft"};
    return ModelRefusal{"the coils are too close to the ends of the wire for this conductor"};
}

std::string dipole_deck(const DipoleLayout& layout, std::span<const DeckRun> runs) {
    const DipoleModel& m = layout.model;
    std::string deck = "CM dipcalc full-wave check: A=" + general_text(m.A_ft, 9) + " ft, B=" + general_text(m.B_ft, 9) +
                       " ft, D=" + general_text(m.D_in, 9) + " in, F=" + general_text(m.F_MHz, 9) + " MHz\n";
    deck += "CE\n";
    // Seven wires from tip to tip: outer, coil, inner, feed, inner, coil,
    // outer; without B only outer, feed, outer.
    const double s = layout.feed_segment_m;
    const double half = layout.half_length_m;
    const double b = layout.coil_m;
    int tag = 0;
    int feed_tag = 0;
    int coil_tags[2] = {0, 0};
    if (layout.coils_on_feed()) {
        add_wire(deck, ++tag, layout.outer_segments, -half, -s / 2, layout);
        add_wire(deck, feed_tag = ++tag, 1, -s / 2, s / 2, layout);
        add_wire(deck, ++tag, layout.outer_segments, s / 2, half, layout);
    } else {
        add_wire(deck, ++tag, layout.outer_segments, -half, -b - s / 2, layout);
        add_wire(deck, coil_tags[0] = ++tag, 1, -b - s / 2, -b + s / 2, layout);
        if (layout.inner_segments) add_wire(deck, ++tag, layout.inner_segments, -b + s / 2, -s / 2, layout);
        add_wire(deck, feed_tag = ++tag, 1, -s / 2, s / 2, layout);
        if (layout.inner_segments) add_wire(deck, ++tag, layout.inner_segments, s / 2, b - s / 2, layout);
        add_wire(deck, coil_tags[1] = ++tag, 1, b - s / 2, b + s / 2, layout);
        add_wire(deck, ++tag, layout.outer_segments, b + s / 2, half, layout);
    }
    if (m.height_ft) {
        deck += "GE 1\n";
        deck += "GN 2 0 0 0 13 0.005\n";
    } else {
        deck += "GE 0\n";
    }
    if (layout.extended_kernel) deck += "EK 0\n";
    // A load card on a segment already loaded replaces its load; the
    // network cards before a run replace the last run's.
    const auto coils_changed = [&](const DeckRun& run, const DeckRun& last) {
        if (layout.coils_on_feed()) return !(run.coil == last.coil);
        return run.coil.reactance_at(run.frequency_MHz) != last.coil.reactance_at(last.frequency_MHz);
    };
    const auto give_coils = [&](const DeckRun& run) {
        if (layout.coils_on_feed()) {
            deck += load_card(feed_tag, run.coil, 2);  // both coils in series on the feed segment
        } else {
            deck += network_card(coil_tags, run.coil.reactance_at(run.frequency_MHz));
        }
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const DeckRun& run = runs[i];
        if (i == 0) {
            deck += "PT -1 0 0 0\n";  // the input impedance is all that is read: no table of currents
            deck += "EX 0 " + std::to_string(feed_tag) + " 1 0 1 0\n";
        }
        if (i == 0 || run.frequency_MHz != runs[i - 1].frequency_MHz)
            deck += "FR 0 1 0 0 " + general_text(run.frequency_MHz, 12) + " 0\n";
        if (i == 0 || coils_changed(run, runs[i - 1])) give_coils(run);
        deck += "XQ\n";
    }
    deck += "EN\n";
    return deck;
}

std::string dipole_deck(const DipoleLayout& layout, CoilLoad coil, std::span<const double> frequencies_MHz) {
    std::vector<DeckRun> runs;
    for (const double f : frequencies_MHz) runs.push_back({coil, f});
    return dipole_deck(layout, runs);
}

}  // namespace dipcalc
