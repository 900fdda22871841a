// The print spooler's calls behind an interface: the real ones (winspool)
// for the program, a fake printer for the host's unit tests.
#pragma once

#include <windows.h>

#include <string>

#include "windows/virtual_printers.h"

namespace dipcalc {

class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;

    // The default printer's name; false when there is none.
    virtual bool default_printer(std::wstring& name) = 0;
    // The printer's port and driver; false when the spooler cannot say.
    virtual bool describe(const std::wstring& printer, PrinterDescription& description) = 0;
    // OpenPrinter, then a document of the RAW data type begun (StartDocPrinter,
    // StartPagePrinter): the bytes go to the printer as they are.
    virtual bool begin_raw_document(const std::wstring& printer, HANDLE& job) = 0;
    // WritePrinter: may block while the spooler or the printer is busy.
    virtual bool write(HANDLE job, const void* bytes, DWORD size, DWORD& written) = 0;
    // EndPagePrinter, EndDocPrinter and ClosePrinter: the job is the spooler's.
    virtual bool end_document(HANDLE job) = 0;
};

// The real calls.
PrintSpooler& windows_spooler();

}  // namespace dipcalc
