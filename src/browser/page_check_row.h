// The dipole screen's full-wave check row in the page, while its switch is
// on: asked of the check's own module in the page's worker (the room stays
// out of the calculator's module), and waited for along with the input.
// A break ends it, the row left blank; the page's own failures (the engine
// could not be loaded, no answer past the bound) have rows of their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/console_device.h"

namespace dipcalc {

std::optional<std::string> page_check_row(const DesignedDipole& dipole, int budget_ms,
                                          const std::function<void()>& begin,
                                          const std::function<bool()>& keep_going);

}  // namespace dipcalc
