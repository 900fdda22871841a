#include "terminal/check_command.h"

namespace dipcalc {

CheckCommandResult run_check_command(const CheckArguments&, NecEngine&) { return {1, {}, "not yet\n", {}}; }

}  // namespace dipcalc
