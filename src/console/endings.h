// The ways the program ends: normally, with "*Break*", or with a run-time
// error report. An ending is thrown as a ProgramEnding and carried out once,
// by the program entry, through the terminal layer.
#pragma once

#include <cstdint>
#include <string>

#include "numerics/error_number.h"

namespace dipcalc {

// Where a run-time error was raised: a fixed pair of values for every call
// site that can fail, shown in the report as XXXX:XXXX.
struct ErrorSite {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    bool operator==(const ErrorSite&) const = default;
};

enum class EndingKind : std::uint8_t { normal, break_key, run_time_error, signal };

struct ProgramEnding {
    EndingKind kind = EndingKind::normal;
    ErrorNumber number = ErrorNumber::none;
    ErrorSite site{};
    int signal_number = 0;  // for EndingKind::signal: SIGTERM, SIGHUP, a lost terminal
};

// The message of an error number; "Unprintable error" for one without a text.
const char* error_message(ErrorNumber number);

// The report line without its leading and trailing CR LF:
// "<message> in line No line number in module DIPCALC  at address XXXX:XXXX".
std::string error_report_line(ErrorNumber number, ErrorSite site);

// The exit status of an ending: 0 normal, 1 a run-time error, 130 "*Break*",
// 128 + the signal number for a signal.
int exit_status(const ProgramEnding& ending);

[[noreturn]] void raise_error(ErrorNumber number, ErrorSite site);
[[noreturn]] void end_program();
// The "*Break*" ending: typed-ahead keys are discarded by the one who carries it out.
[[noreturn]] void break_end();
// The ending of a signal, or of a lost terminal or reader, which ends as the
// matching signal would: exit status 128 + the signal number.
[[noreturn]] void end_by_signal(int signal_number);

}  // namespace dipcalc
