// The printers that make a file of what they are given and ask for its
// name (Microsoft Print to PDF, the XPS Document Writer, OneNote): they take
// no raw text, and a console program cannot answer their prompt, so the
// printer echo cannot start on one.
#pragma once

#include <string>

namespace dipcalc {

// A printer as the spooler describes it (GetPrinterW, level 2).
struct PrinterDescription {
    std::wstring port;    // "USB001", "IP_10.0.0.5", "PORTPROMPT:", ...
    std::wstring driver;  // "Microsoft Print To PDF", ...
};

bool is_virtual_printer(const PrinterDescription& printer);

}  // namespace dipcalc
