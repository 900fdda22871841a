#include "windows/virtual_printers.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace dipcalc {

namespace {

std::wstring lower(std::wstring_view text) {
    std::wstring out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return out;
}

// Ports that prompt for a file name, or throw the job away.
constexpr std::wstring_view file_ports[] = {L"portprompt:", L"file:", L"xpsport:", L"nul:", L"nul"};
// The drivers of Windows' and Office's own virtual printers.
constexpr std::wstring_view file_drivers[] = {L"microsoft print to pdf", L"microsoft xps document writer",
                                              L"onenote"};

}  // namespace

bool is_virtual_printer(const PrinterDescription& printer) {
    const std::wstring port = lower(printer.port);
    const std::wstring driver = lower(printer.driver);
    if (std::find(std::begin(file_ports), std::end(file_ports), port) != std::end(file_ports)) return true;
    if (port.find(L"onenote") != std::wstring::npos) return true;
    return std::any_of(std::begin(file_drivers), std::end(file_drivers),
                       [&](std::wstring_view name) { return driver.find(name) != std::wstring::npos; });
}

}  // namespace dipcalc
