/*
 * Builds sets of check figures by hand and compares the one-line screen row and the JSON text made
 * from them, without running an engine. The figures helper supplies a complete set, and a test
 * then changes just the fields its case is about.
 */
#include "fullwave/check_report.h"

#include <gtest/gtest.h>

#include <regex>

namespace dipcalc {
namespace {

CheckFigures figures(double formula_uH, double resonant_uH, std::optional<double> formula_resonance) {
    CheckFigures c;
    c.model = {50, 10, 0.0641, 7.15, {}};
    c.segments = 321;
    c.formula_uH = formula_uH;
    c.resonant_uH = resonant_uH;
    const double omega = 2 * 3.141592653589793 * 7.15e6;
    // A negative inductance stands for a capacitive reactance, so the part is a capacitor of 1 /
    // (omega squared times L). For -1.6246 uHy at 7.15 MHz omega is about 4.492e7, which gives
    // about 305.0 pF, the figure in the second row of the next test.
    if (resonant_uH < 0) c.resonant_pF = 1e12 / (omega * omega * -resonant_uH * 1e-6);
    c.formula_resonance_MHz = formula_resonance;
    c.feed_ohm = {45.7, 0.0002};
    c.swr_at_F_formula = 1.3;
    c.swr2_band_MHz = std::pair{7.05, 7.25};
    return c;
}

// The row fits the 79 columns before the screen's edge whatever the figures.
TEST(CheckReport, TheRowFitsAndSaysBothCoils) {
    const struct {
        CheckFigures c;
        const char* row;
    } rows[] = {
        {figures(7.2071, 7.3759, 7.1875), "NEC-2: 7.38 uHy RESONATES AT 7.15 MHz; THE 7.21 uHy COIL AT 7.19 MHz"},
        {figures(-1.48, -1.6246, 14.03), "NEC-2: 305.0 pF RESONATES AT 7.15 MHz; THE -1.48 uHy COIL AT 14.03 MHz"},
        {figures(7.2071, 7.3759, std::nullopt),
         "NEC-2: 7.38 uHy RESONATES AT 7.15 MHz; THE 7.21 uHy COIL: NO RESONANCE NEAR F"},
    };
    for (const auto& row : rows) EXPECT_EQ(check_row(row.c), row.row);

    // Long figures in all the fields at once, to find the longest row. The shown text of the
    // formula's coil and F are set by hand because the helper does not take them.
    CheckFigures widest = figures(-99999.99, 12345678.9, 123456.78);
    widest.formula_shown = "%-99999.99";
    widest.model.F_MHz = 123456.78;
    EXPECT_LE(check_row(widest).size(), check_row_columns);
    const CheckFailure long_why{CheckFailure::Cause::engine_failed, std::string(200, 'x')};
    // The prefix takes 7 columns, which leaves 72 of the 79 for the reason: 200 letters are cut to
    // 72 and put in capitals.
    EXPECT_EQ(check_row(long_why), "NEC-2: " + std::string(72, 'X'));
}

// The JSON object has exactly the documented keys: resonant_pF only for a
// capacitor, null for no band and for free space.
TEST(CheckReport, JsonHasTheDocumentedKeys) {
    // The negative resonant inductance makes the helper fill in resonant_pF, so this row expects
    // that key.
    CheckFigures capacitor = figures(-1.48, -1.6246, std::nullopt);
    capacitor.swr2_band_MHz.reset();
    CheckFigures over_ground = figures(7.2, 7.3, 7.19);
    over_ground.model.height_ft = 30;
    const struct {
        CheckFigures c;
        const char* keys;
        const char* has;
    } rows[] = {
        {figures(7.2, 7.3, 7.19),
         "formula_uH resonant_uH formula_resonance_MHz feed_ohm swr_at_F_formula swr2_band_MHz segments height_ft ",
         "\"swr2_band_MHz\": [7.05, 7.25]"},
        {capacitor,
         "formula_uH resonant_uH resonant_pF formula_resonance_MHz feed_ohm swr_at_F_formula swr2_band_MHz segments "
         "height_ft ",
         "\"formula_resonance_MHz\": null, \"feed_ohm\": [45.7, 0.0002], \"swr_at_F_formula\": 1.3, "
         "\"swr2_band_MHz\": null"},
        {over_ground,
         "formula_uH resonant_uH formula_resonance_MHz feed_ohm swr_at_F_formula swr2_band_MHz segments height_ft ",
         "\"segments\": 321, \"height_ft\": 30}"},
    };
    for (const auto& row : rows) {
        const std::string json = check_report_json(row.c);
        // Matches a quoted name only with a colon right after it. The names are joined in the
        // order found, so the comparison fails on a missing key, an extra one or a changed order.
        const std::regex key("\"([A-Za-z0-9_]+)\":");
        std::string keys;
        for (auto it = std::sregex_iterator(json.begin(), json.end(), key); it != std::sregex_iterator(); ++it)
            keys += (*it)[1].str() + " ";
        EXPECT_EQ(keys, row.keys);
        EXPECT_NE(json.find(row.has), std::string::npos) << json;
    }
}

}  // namespace
}  // namespace dipcalc
