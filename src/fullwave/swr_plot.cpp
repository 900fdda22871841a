/*
 * Draws the check's SWR sweep as a standalone SVG of fixed size, built up as one string. The
 * sweep's first and last points set the frequency scale, so it has to be in rising order of
 * frequency. Small helpers turn data into pixels and elements, and swr_plot_svg appends them from
 * back to front, since SVG paints later elements over earlier ones.
 */
#include <algorithm>
#include <cmath>

#include "fullwave/check_report.h"
#include "fullwave/number_text.h"

namespace dipcalc {

namespace {

constexpr double width = 640, height = 400;
constexpr double left = 60, right = 620, top = 40, bottom = 350;
constexpr double most_swr = 5;  // higher values are drawn at the top edge

// Maps data to pixels; high_MHz must differ from low_MHz, because x divides by their difference.
struct Axes {
    double low_MHz, high_MHz;
    double x(double MHz) const { return left + (MHz - low_MHz) / (high_MHz - low_MHz) * (right - left); }
    static double y(double swr) {
        // An infinite or undefined SWR goes to the top edge, and a value a little under 1 stays on
        // the bottom line. SVG's y grows downwards, so SWR 1 lies at 350, 2 at 272.5 and 5 at 40.
        const double shown = std::isfinite(swr) ? std::clamp(swr, 1.0, most_swr) : most_swr;
        return bottom - (shown - 1) / (most_swr - 1) * (bottom - top);
    }
};

// Coordinates need a decimal point whatever the locale, as a comma separates x from y in a points
// list.
std::string n(double value) { return fixed_text(value, 1); }

// The member pointer picks which of the two SWR figures is drawn, so one pass over the sweep
// serves either coil.
std::string polyline(const std::vector<SwrPoint>& sweep, const Axes& axes, double SwrPoint::*coil, const char* style) {
    std::string points;
    for (const SwrPoint& p : sweep) points += n(axes.x(p.frequency_MHz)) + "," + n(Axes::y(p.*coil)) + " ";
    if (!points.empty()) points.pop_back();
    return "<polyline fill=\"none\" " + std::string(style) + " points=\"" + points + "\"/>\n";
}

// The words go in unescaped, so callers must pass text without markup characters.
std::string text(double x, double y, const std::string& words, const char* anchor = "middle") {
    return "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" text-anchor=\"" + anchor + "\">" + words + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char* style) {
    return "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) + "\" " + style + "/>\n";
}

}  // namespace

std::string swr_plot_svg(const CheckFigures& c) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"400\" viewBox=\"0 0 640 400\" "
                      "font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<title>SWR on 50 ohm against frequency, NEC-2</title>\n";
    svg += "<rect width=\"" + n(width) + "\" height=\"" + n(height) + "\" fill=\"white\"/>\n";
    // One point gives no frequency range to scale by, so the result is then a valid but blank
    // picture.
    if (c.sweep.size() < 2) return svg + "</svg>\n";
    const Axes axes{c.sweep.front().frequency_MHz, c.sweep.back().frequency_MHz};
    if (c.swr2_band_MHz) {
        // The band may reach past the sweep, so its edges are cut to the plotted range to keep the
        // shading inside the frame. It comes before the grid and curves so that they stay visible
        // on top.
        const double x1 = axes.x(std::max(c.swr2_band_MHz->first, axes.low_MHz));
        const double x2 = axes.x(std::min(c.swr2_band_MHz->second, axes.high_MHz));
        svg += "<rect x=\"" + n(x1) + "\" y=\"" + n(top) + "\" width=\"" + n(x2 - x1) + "\" height=\"" + n(bottom - top) +
               "\" fill=\"#d8f0d8\"><title>2:1 band</title></rect>\n";
    }
    svg += "<rect x=\"" + n(left) + "\" y=\"" + n(top) + "\" width=\"" + n(right - left) + "\" height=\"" +
           n(bottom - top) + "\" fill=\"none\" stroke=\"black\"/>\n";
    for (int swr = 1; swr <= static_cast<int>(most_swr); ++swr) {
        svg += line(left, Axes::y(swr), right, Axes::y(swr), swr == 2 ? "stroke=\"#2a2\"" : "stroke=\"#ccc\"");
        svg += text(left - 6, Axes::y(swr) + 4, std::to_string(swr), "end");
    }
    // Five ticks split the range into quarters, so the labels are rarely round numbers.
    for (int i = 0; i <= 4; ++i) {
        const double f = axes.low_MHz + (axes.high_MHz - axes.low_MHz) * i / 4;
        svg += line(axes.x(f), bottom, axes.x(f), bottom + 5, "stroke=\"black\"");
        svg += text(axes.x(f), bottom + 18, fixed_text(f, 3));
    }
    svg += line(axes.x(c.model.F_MHz), top, axes.x(c.model.F_MHz), bottom, "stroke=\"#888\" stroke-dasharray=\"2,3\"");
    svg += polyline(c.sweep, axes, &SwrPoint::formula_coil, "stroke=\"#c33\" stroke-width=\"2\" stroke-dasharray=\"6,4\"");
    svg += polyline(c.sweep, axes, &SwrPoint::resonant_coil, "stroke=\"#24c\" stroke-width=\"2\"");
    svg += text((left + right) / 2, 24, "SWR on 50 ohm, NEC-2 (nec2c): F = " + fixed_text(c.model.F_MHz, 4) + " MHz");
    svg += text((left + right) / 2, 385, "frequency (MHz)");
    svg += text(left + 8, top + 16, "- - formula's coil " + fixed_text(c.formula_uH, 2) + " uHy", "start");
    // resonant_pF is set when the resonant reactance is capacitive, and the legend then avoids
    // showing a negative inductance.
    svg += text(left + 8, top + 32,
                c.resonant_pF ? "resonant capacitor " + fixed_text(*c.resonant_pF, 1) + " pF"
                              : "resonant coil " + fixed_text(c.resonant_uH, 2) + " uHy",
                "start");
    return svg + "</svg>\n";
}

}  // namespace dipcalc
