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
        return ClosePrinter(job) && ended;
    }
};

}  // namespace

PrintSpooler& windows_spooler() {
    static WindowsSpooler spooler;
    return spooler;
}

}  // namespace dipcalc
