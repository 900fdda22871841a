/*
 * Implements PrintSpooler on the Windows spooler, so that bytes reach a printer unchanged as a RAW
 * document. A job runs through begin_raw_document, any number of write calls and end_document,
 * with the printer handle as the job. Names and descriptions are fetched by asking for the size
 * first, then for the data.
 */
#include "windows/print_spooler.h"

#include <winspool.h>

#include <vector>

namespace dipcalc {

namespace {

class WindowsSpooler final : public PrintSpooler {
public:
    bool default_printer(std::wstring& name) override {
        DWORD size = 0;
        GetDefaultPrinterW(nullptr, &size);
        if (size == 0) return false;
        std::vector<wchar_t> buffer(size);
        if (!GetDefaultPrinterW(buffer.data(), &size)) return false;
        name.assign(buffer.data());
        return !name.empty();
    }

    bool describe(const std::wstring& printer, PrinterDescription& description) override {
        // OpenPrinterW takes a pointer to non-const text, hence the copy.
        std::wstring name = printer;
        HANDLE handle = nullptr;
        if (!OpenPrinterW(name.data(), &handle, nullptr)) return false;
        DWORD size = 0;
        GetPrinterW(handle, 2, nullptr, 0, &size);
        std::vector<BYTE> buffer(size);
        const bool got = size > 0 && GetPrinterW(handle, 2, buffer.data(), size, &size);
        ClosePrinter(handle);
        if (!got) return false;
        // The structure's strings lie in the same buffer, so they are copied out before it goes.
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        description.port = info->pPortName ? info->pPortName : L"";
        description.driver = info->pDriverName ? info->pDriverName : L"";
        return true;
    }

    bool begin_raw_document(const std::wstring& printer, HANDLE& job) override {
        std::wstring name = printer;
        if (!OpenPrinterW(name.data(), &job, nullptr)) return false;
        wchar_t document[] = L"dipcalc";
        wchar_t raw[] = L"RAW";
        DOC_INFO_1W info{document, nullptr, raw};
        if (StartDocPrinterW(job, 1, reinterpret_cast<BYTE*>(&info)) == 0) {
            ClosePrinter(job);
            return false;
        }
        // Each failure undoes the steps before it; after success the caller owns the handle until
        // end_document.
        if (!StartPagePrinter(job)) {
            EndDocPrinter(job);
            ClosePrinter(job);
            return false;
        }
        return true;
    }

    bool write(HANDLE job, const void* bytes, DWORD size, DWORD& written) override {
        return WritePrinter(job, const_cast<void*>(bytes), size, &written);
    }

    bool end_document(HANDLE job) override {
        const bool ended = EndPagePrinter(job) && EndDocPrinter(job);
        // ClosePrinter comes first in the expression, so the handle is closed even when ending the
        // page or document failed.
        return ClosePrinter(job) && ended;
    }
};

}  // namespace

PrintSpooler& windows_spooler() {
    static WindowsSpooler spooler;
    return spooler;
}

}  // namespace dipcalc
