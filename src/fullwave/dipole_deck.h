// The NEC-2 deck of a straight loaded dipole, from the dipole screen's
// entries: a perfectly conducting wire of length A and diameter D, fed at
// its centre, with one coil on each side whose centre is B from the feed;
// in free space, or horizontal at a height over average ground.
//
// Seven collinear wires place the three segments that matter exactly: the
// feed segment centred on 0 and the two coil segments centred on +-B; the
// pieces between get round(length / d) segments for a target length d. The
// coils are a network across the two coil segments (a one-port on each):
// nec2c factors the wire's matrix once a frequency and solves each coil
// there again from it, where a load card would make it fill and factor the
// matrix for every coil. Both coils on the feed segment (B = 0) are a load
// in series with the source. The thin-wire kernel wants segments of at
// least 8 radii; thicker conductors get the extended kernel (at least 2
// radii); thicker still cannot be modelled.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace dipcalc {

// In the dipole screen's units: feet, feet, inches, MHz; the height in feet.
struct DipoleModel {
    double A_ft = 0;
    double B_ft = 0;
    double D_in = 0;
    double F_MHz = 0;
    std::optional<double> height_ft;  // none: free space
};

// Where the segments go. Lengths in metres along the wire, from its centre.
struct DipoleLayout {
    DipoleModel model;
    double half_length_m = 0;
    double radius_m = 0;
    double coil_m = 0;          // from the centre to a coil segment's centre
    double feed_segment_m = 0;  // the length of the feed and coil segments
    int inner_segments = 0;     // between the feed and a coil segment, each side
    int outer_segments = 0;     // between a coil segment and the tip, each side
    bool extended_kernel = false;
    bool coils_on_feed() const { return coil_m == 0; }
    int total_segments() const;
};

// The load the coils are given in a deck: a fixed reactance (the same at
// every frequency), an inductance or a capacitance (each coil).
struct CoilLoad {
    enum class Kind : std::uint8_t { reactance_ohm, henries, farads };
    Kind kind = Kind::reactance_ohm;
    double value = 0;
    static CoilLoad reactance(double ohm) { return {Kind::reactance_ohm, ohm}; }
    static CoilLoad inductance(double henries) { return {Kind::henries, henries}; }
    static CoilLoad capacitance(double farads) { return {Kind::farads, farads}; }
    bool operator==(const CoilLoad&) const = default;
    // Its reactance (ohm) at f MHz.
    double reactance_at(double f_MHz) const;
};

// One solve of the engine: the coils' load at one frequency (MHz).
struct DeckRun {
    CoilLoad coil;
    double frequency_MHz = 0;
};

// Why a dipole cannot be modelled: one line for the user.
struct ModelRefusal {
    std::string why;
};

// The segments over the whole wire the check aims at; fewer where the
// conductor is too thick for them. Over ground each solve costs nec2c
// about three times as much (the Sommerfeld-Norton ground in every
// interaction), so the check aims at half as many there, for the whole
// check to take under a second: from 161 to 1281 segments the resonant
// coil moves by 0.3 to 0.6% (1.7% heavily loaded), against 0.16% (0.9%)
// from 321 in free space.
inline constexpr int target_segments = 321;
inline constexpr int over_ground_segments = 161;
int segments_aimed_at(const DipoleModel& model);

// Lays the wire out, or says why the model cannot take these entries.
std::variant<DipoleLayout, ModelRefusal> lay_out_dipole(const DipoleModel& model, int segments);
std::variant<DipoleLayout, ModelRefusal> lay_out_dipole(const DipoleModel& model);

// The deck: the wire, the ground, the coils, the source, then the runs in
// order, each changing only the coils or the frequency it needs to (one
// process, one geometry for all of them).
std::string dipole_deck(const DipoleLayout& layout, std::span<const DeckRun> runs);
// One coil at each frequency (MHz) in order.
std::string dipole_deck(const DipoleLayout& layout, CoilLoad coil, std::span<const double> frequencies_MHz);

}  // namespace dipcalc
