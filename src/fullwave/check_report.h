// The check's figures as the user reads them: the plain report of
// `dipcalc check`, its JSON object, the SVG plot of SWR against frequency
// and the one line on the dipole screen's blank row.
#pragma once

#include <string>

#include "fullwave/full_wave_check.h"

namespace dipcalc {

std::string check_report_text(const CheckFigures& figures);
std::string check_report_json(const CheckFigures& figures);
std::string swr_plot_svg(const CheckFigures& figures);

// At most 79 columns, upper case as the dipole screen is.
inline constexpr std::size_t check_row_columns = 79;
std::string check_row(const CheckFigures& figures);
std::string check_row(const CheckFailure& failure);

}  // namespace dipcalc
