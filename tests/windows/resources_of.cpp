// Test-only: writes what Explorer reads from a program's resources, one
// item a line: its version strings ("ProductName dipcalc"), the sizes of
// its icon ("icon 16 24 32 ..."), the width of the icon Windows loads
// for a view of 16, 32 and 256 pixels ("icon-loads 32"), and its
// manifest, whole, after "manifest".
//   resources-of PROGRAM.exe
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void version_strings(const wchar_t* program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    std::vector<BYTE> info(size);
    if (size == 0 || !GetFileVersionInfoW(program, 0, size, info.data())) return;
    const wchar_t* names[] = {L"ProductName", L"ProductVersion", L"FileVersion", L"FileDescription",
                              L"LegalCopyright", L"OriginalFilename"};
    for (const wchar_t* name : names) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        void* value = nullptr;
        UINT length = 0;
        if (VerQueryValueW(info.data(), path.c_str(), &value, &length) && length > 0) {
            std::printf("%ls %ls\n", name, static_cast<const wchar_t*>(value));
        }
    }
}

#pragma pack(push, 2)
struct IconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved, type, count;
    IconEntry entries[1];
};
#pragma pack(pop)

void icon(HMODULE module) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (found == nullptr) return;
    const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(module, found)));
    std::printf("icon");
    for (WORD i = 0; i < group->count; ++i) std::printf(" %d", group->entries[i].width ? group->entries[i].width : 256);
    std::printf("\n");
    for (const int size : {16, 32, 256}) {
        HICON loaded = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        ICONINFO parts{};
        BITMAP colours{};
        if (loaded && GetIconInfo(loaded, &parts) && GetObjectW(parts.hbmColor, sizeof colours, &colours)) {
            std::printf("icon-loads %ld\n", colours.bmWidth);
        }
    }
}

void manifest(HMODULE module) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr) return;
    const char* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
    std::printf("manifest\n%.*s\n", static_cast<int>(SizeofResource(module, found)), text);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: resources-of PROGRAM.exe\n", stderr);
        return 2;
    }
    version_strings(argv[1]);
    HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return 1;
    icon(module);
    manifest(module);
    return 0;
}
