/*
 * Turns parsed check arguments into finished texts and an exit status, then hands them to the
 * host. run_check_command gets the coil from the formula, has the engine check the dipole with it,
 * and writes nothing itself. write_check_results then sends the plot, the report and the error
 * words, in that order.
 */
#include "terminal/check_command.h"

#include "calculator/loading_coil_inductance.h"
#include "console/endings.h"
#include "fullwave/check_report.h"
#include "fullwave/full_wave_check.h"
#include "terminal/full_wave_row.h"

namespace dipcalc {

namespace {

// The engine's own words go to a terminal as they are given here: a byte
// that is not printable ASCII (an escape sequence in what nec2c, or a
// stand-in for it, wrote) is shown as '?', never sent.
std::string plain(std::string words) {
    // The two tests together catch bytes above 0x7F whether char is signed (they are negative,
    // below ' ') or unsigned (they are above '~').
    for (char& c : words)
        if (c < ' ' || c > '~') c = '?';
    return words;
}

}  // namespace

CheckCommandResult run_check_command(const CheckArguments& args, NecEngine& engine) {
    const DipoleEntries entries{static_cast<float>(args.A), static_cast<float>(args.B), static_cast<float>(args.D),
                                static_cast<float>(args.F)};
    float L = 0;
    // The formula reports a failure by throwing; caught here, it becomes status 1 with one error
    // line, so the engine is not run.
    try {
        L = loading_coil_inductance(entries, [] {}).L();
    } catch (const ProgramEnding& ending) {
        return {1, {}, std::string("dipcalc: the formula fails for these entries: ") + error_message(ending.number) + "\n", {}};
    }
    const DipoleModel model{args.A, args.B, args.D, args.F, args.height_ft};
    CheckOptions options;
    // The sweep is asked for only when a plot will be drawn.
    options.sweep = args.svg_file.has_value();
    auto checked = check_dipole(model, L, engine, options);
    if (const auto* failure = std::get_if<CheckFailure>(&checked))
        return {1, {}, "dipcalc: " + plain(failure->why) + "\n", {}};
    CheckFigures& figures = std::get<CheckFigures>(checked);
    figures.formula_shown = shown_inductance(L);
    CheckCommandResult result;
    result.out = args.json ? check_report_json(figures) : check_report_text(figures);
    if (args.svg_file) result.svg = swr_plot_svg(figures);
    return result;
}

int write_check_results(const CheckArguments& args, CheckCommandResult result, CheckOutput& output) {
    if (result.svg && args.svg_file) {
        const std::string why = output.write_file(*args.svg_file, *result.svg);
        if (!why.empty()) {
            result.err += "dipcalc: cannot write " + plain(*args.svg_file) + ": " + why + "\n";
            result.status = 1;
        }
    }
    if (!result.out.empty()) {
        const std::string why = output.write_out(result.out);
        if (!why.empty()) {
            result.err += "dipcalc: write error: " + why + "\n";
            result.status = 1;
        }
    }
    // Written last, because either write above may have added its own line to err.
    if (!result.err.empty()) output.write_err(result.err);
    return result.status;
}

}  // namespace dipcalc
