// The numbers of the run-time errors: what a failed operation of the
// extended type carries, and what the program's error report shows.
#pragma once

#include <cstdint>

namespace dipcalc {

enum class ErrorNumber : std::uint16_t {
    none = 0,
    illegal_function_call = 5,
    overflow = 6,
    division_by_zero = 11,
    type_mismatch = 13,
    device_timeout = 24,
    device_fault = 25,
    device_io_error = 57,
    input_past_end = 62,
};

}  // namespace dipcalc
