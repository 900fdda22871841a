/*
 * Formats the figures of one check as a report of several lines, a JSON object or a single screen
 * row, and a failed check as a row of its own. Small helpers turn single quantities into text, and
 * the public functions join the pieces in a fixed order. Figures that may be absent steer the
 * wording: a missing resonance or band becomes a phrase in the report and null in the JSON.
 * Nothing is kept between calls.
 */
#include "fullwave/check_report.h"

#include <algorithm>
#include <cmath>

#include "fullwave/number_text.h"

namespace dipcalc {

namespace {

// Only the plus sign is added here; a negative number brings its own minus. Zero counts as
// positive.
std::string percent_text(double value) { return (value >= 0 ? "+" : "") + fixed_text(value, 1) + "%"; }

// Text supplied with the figures wins over the number, so the report and the screen row quote the
// same digits for the formula's coil.
std::string shown_formula(const CheckFigures& c) {
    return c.formula_shown.empty() ? fixed_text(c.formula_uH, 2) : c.formula_shown;
}

// The formula's error against the coil that resonates, in percent of the
// latter's size: positive where the formula gives more inductance.
double formula_error_percent(const CheckFigures& c) {
    // The absolute value keeps the sign right for a negative resonant figure: 2 against -4 gives
    // +150, where dividing by -4 would give -150.
    return (c.formula_uH - c.resonant_uH) / std::abs(c.resonant_uH) * 100;
}

std::string mhz_text(double MHz) { return fixed_text(MHz, 4) + " MHz"; }

std::string ohm_text(std::complex<double> z) {
    const double x = z.imag();
    return fixed_text(z.real(), 1) + (x < 0 ? " - j" : " + j") + fixed_text(std::abs(x), 1) + " ohm";
}

// An infinite or NaN ratio takes the same wording as one of 1000 or more.
std::string swr_text(double swr) { return std::isfinite(swr) && swr < 1000 ? fixed_text(swr, 2) : "over 999"; }

std::string entries_text(const DipoleModel& m) {
    return "A = " + general_text(m.A_ft, 9) + " ft, B = " + general_text(m.B_ft, 9) + " ft, D = " +
           general_text(m.D_in, 9) + " in, F = " + general_text(m.F_MHz, 9) + " MHz";
}

std::string model_line(const CheckFigures& c) {
    std::string where = "free space";
    if (c.model.height_ft) where = "horizontal " + general_text(*c.model.height_ft, 6) + " ft over average ground";
    return "Model:       NEC-2 (nec2c), " + where + ", perfectly conducting wire, point coils, " +
           std::to_string(c.segments) + " segments" + (c.extended_kernel ? " (extended thin-wire kernel)" : "") + "\n";
}

std::string resonant_coil_text(const CheckFigures& c) {
    if (c.resonant_pF) return fixed_text(*c.resonant_pF, 1) + " pF (a capacitor: " + fixed_text(c.resonant_uH, 3) + " uHy)";
    return fixed_text(c.resonant_uH, 3) + " uHy";
}

std::string band_line(const CheckFigures& c) {
    std::string t = "2:1 band:    ";
    if (c.swr2_band_MHz) {
        // The edges are in MHz and the width in whole kHz: 7.1 to 7.25 is shown as 150 kHz.
        const auto [low, high] = *c.swr2_band_MHz;
        return t + fixed_text(low, 4) + " to " + mhz_text(high) + " (" + fixed_text((high - low) * 1000, 0) +
               " kHz) on 50 ohm with the resonant coil\n";
    }
    // No band can mean two things. If the ratio at F is already 2 or more, there is no 2:1 band
    // around F; otherwise F itself matches and the edges lie beyond the range named below.
    const double swr = swr_on_50_ohm(c.feed_ohm);
    if (swr >= 2)
        return t + "none: " + fixed_text(c.feed_ohm.real(), 1) + " ohm at F is SWR " + swr_text(swr) +
               " on 50 ohm; a matching network is needed\n";
    return t + "wider than half of F either side\n";
}

// JSON has no way to write infinity or NaN, so such a value becomes null and the object still
// parses.
std::string json_number(double value, int significant) {
    return std::isfinite(value) ? general_text(value, significant) : "null";
}

// Changes a to z only, whatever the locale; other bytes pass through unchanged.
std::string upper(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

// Cuts from the right without any mark, so callers put what matters most first.
std::string fitted(std::string row) {
    if (row.size() > check_row_columns) row.resize(check_row_columns);
    return row;
}

}  // namespace

// The lines from model_line and band_line bring their own line ends, so the pieces are simply
// appended. Padded labels are 13 characters wide, and the continuation lines start with 13 spaces
// to match.
std::string check_report_text(const CheckFigures& c) {
    const DipoleModel& m = c.model;
    std::string t = "Full-wave check of the loaded dipole " + entries_text(m) + "\n";
    t += model_line(c);
    t += "Formula:     each coil " + shown_formula(c) + " uHy (the dipole screen's L), " +
         percent_text(formula_error_percent(c)) + " against the resonant coil\n";
    t += "Resonant:    each coil " + resonant_coil_text(c) + " makes it resonant at " + mhz_text(m.F_MHz) + "\n";
    t += "Formula's:   the " + shown_formula(c) + " uHy coil resonates at ";
    if (c.formula_resonance_MHz) {
        // The shift is relative to F: 10.2 MHz for an F of 10 MHz reads +2.0%.
        t += mhz_text(*c.formula_resonance_MHz) + " (" +
             percent_text((*c.formula_resonance_MHz - m.F_MHz) / m.F_MHz * 100) + " from F)\n";
    } else {
        t += "no frequency within half of F either side\n";
    }
    t += "Feed point:  " + ohm_text(c.feed_ohm) + " at F with the resonant coil: SWR " +
         swr_text(swr_on_50_ohm(c.feed_ohm)) + " on 50 ohm\n";
    t += "             with the formula's coil at F: SWR " + swr_text(c.swr_at_F_formula) + " on 50 ohm\n";
    t += band_line(c);
    t += "Not modelled: the coils' length, loss and self-capacitance, the wire's loss and insulation,\n";
    // With a height given, an average ground is part of the model, so only its local variations
    // are listed as left out.
    t += "             nearby objects" + std::string(c.model.height_ft ? ", the ground's local variations" : ", the ground") +
         " and the feed line\n";
    return t;
}

std::string check_report_json(const CheckFigures& c) {
    std::string j = "{\"formula_uH\": " + json_number(c.formula_uH, 9);
    j += ", \"resonant_uH\": " + json_number(c.resonant_uH, 6);
    // This key is left out when there is no capacitor value, unlike the resonance, band and
    // height, which stay as null. A reader of the object must allow for both.
    if (c.resonant_pF) j += ", \"resonant_pF\": " + json_number(*c.resonant_pF, 6);
    // Frequencies with the digits the searches resolve (the resonance to 1e-5 of F, the band's edges
    // to about 1e-4): further digits differ between builds of the engine, whose last printed digit
    // does (another libm).
    j += ", \"formula_resonance_MHz\": " + (c.formula_resonance_MHz ? json_number(*c.formula_resonance_MHz, 6) : "null");
    j += ", \"feed_ohm\": [" + json_number(c.feed_ohm.real(), 6) + ", " + json_number(c.feed_ohm.imag(), 6) + "]";
    j += ", \"swr_at_F_formula\": " + json_number(c.swr_at_F_formula, 6);
    j += ", \"swr2_band_MHz\": ";
    j += c.swr2_band_MHz ? "[" + json_number(c.swr2_band_MHz->first, 5) + ", " + json_number(c.swr2_band_MHz->second, 5) + "]"
                         : "null";
    j += ", \"segments\": " + std::to_string(c.segments);
    j += ", \"height_ft\": " + (c.model.height_ft ? json_number(*c.model.height_ft, 9) : "null");
    return j + "}\n";
}

// The resonant coil comes first and the formula's resonance last, so an overlong row loses the end
// of the latter. Frequencies have two decimals here against four in the report, to save columns.
std::string check_row(const CheckFigures& c) {
    const std::string at_F = " AT " + fixed_text(c.model.F_MHz, 2) + " MHz";
    std::string row = "NEC-2: ";
    if (c.resonant_pF) {
        row += fixed_text(*c.resonant_pF, 1) + " pF RESONATES" + at_F;
    } else {
        row += fixed_text(c.resonant_uH, 2) + " uHy RESONATES" + at_F;
    }
    row += "; THE " + shown_formula(c) + " uHy COIL";
    row += c.formula_resonance_MHz ? " AT " + fixed_text(*c.formula_resonance_MHz, 2) + " MHz" : ": NO RESONANCE NEAR F";
    return fitted(row);
}

// Two causes have fixed wording that fits the row; any other shows its own reason, whose length is
// not known and so is cut to fit. The 2 seconds are plain text here and must be changed along with
// the time limit.
std::string check_row(const CheckFailure& failure) {
    if (failure.cause == CheckFailure::Cause::engine_missing) return "NEC-2: THE ENGINE (NEC2C) IS MISSING";
    if (failure.cause == CheckFailure::Cause::timed_out) return "NEC-2: NO ANSWER WITHIN 2 SECONDS";
    return fitted("NEC-2: " + upper(failure.why));
}

}  // namespace dipcalc
