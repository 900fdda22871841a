#include "fullwave/check_report.h"

namespace dipcalc {

std::string check_report_text(const CheckFigures&) { return {}; }
std::string check_report_json(const CheckFigures&) { return {}; }
std::string swr_plot_svg(const CheckFigures&) { return {}; }
std::string check_row(const CheckFigures&) { return {}; }
std::string check_row(const CheckFailure& failure) { return failure.why; }

}  // namespace dipcalc
