/*
 * Builds the endings of the program and the texts and exit statuses that go with them. The four
 * raising functions throw a ProgramEnding rather than exit, so destructors run on the way to
 * whoever catches it. Fields that do not apply to an ending stay at none, empty or 0.
 */
#include "console/endings.h"

#include <cstdio>


namespace dipcalc {

const char* error_message(ErrorNumber number) {
    switch (number) {
        case ErrorNumber::illegal_function_call: return "Illegal function call";
        case ErrorNumber::overflow: return "Overflow";
        case ErrorNumber::division_by_zero: return "Division by zero";
        case ErrorNumber::type_mismatch: return "Type mismatch";
        case ErrorNumber::device_timeout: return "Device timeout";
        case ErrorNumber::device_fault: return "Device fault";
        case ErrorNumber::device_io_error: return "Device I/O error";
        case ErrorNumber::input_past_end: return "Input past end of file";
        default: return "Unprintable error";
    }
}

std::string error_report_line(ErrorNumber number, ErrorSite site) {
    // Exactly enough: two 16-bit values of four hex digits, the colon and the terminating null.
    char address[10];
    std::snprintf(address, sizeof address, "%04X:%04X", site.segment, site.offset);
    std::string line = error_message(number);
    line += " in ";
    line += "line ";
    line += "No line number in ";
    line += "module ";
    line += "DIPCALC ";
    // Together with the blank after the module name this makes two blanks, which belong to the
    // report's format.
    line += " at address ";
    line += address;
    return line;
}

int exit_status(const ProgramEnding& ending) {
    switch (ending.kind) {
        case EndingKind::normal: return 0;
        case EndingKind::run_time_error: return 1;
        case EndingKind::break_key: return 130;
        // For example, signal 15 gives 143.
        case EndingKind::signal: return 128 + ending.signal_number;
    }
    return 1;
}

void raise_error(ErrorNumber number, ErrorSite site) {
    // The only ending that carries an error number and a site.
    throw ProgramEnding{EndingKind::run_time_error, number, site, 0};
}

void end_program() {
    throw ProgramEnding{EndingKind::normal, ErrorNumber::none, {}, 0};
}

void break_end() {
    throw ProgramEnding{EndingKind::break_key, ErrorNumber::none, {}, 0};
}

void end_by_signal(int signal_number) {
    throw ProgramEnding{EndingKind::signal, ErrorNumber::none, {}, signal_number};
}

}  // namespace dipcalc
