// Test-only: puts keys into the console input of a running program, given
// by its process id or found by its executable's name, the way the keyboard
// would: the keys a terminal cannot send (Pause, Ctrl+Break, Ctrl+PrtSc)
// reach the program as the key events a real keyboard makes.
//   inject-keys PID|PROGRAM.exe KEY...
// KEY: pause, ctrl-break, ctrl-numlock, ctrl-prtsc, ctrl-prtsc-up (the
// key-up alone, as Windows often delivers it), shift, or text:CHARACTERS;
// or title, which writes the console window's title on standard output;
// or window:COLUMNSxROWS, which sizes the console's window and buffer as a
// user resizing a console window does (wine's console on a terminal does
// not follow the terminal's size).
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

DWORD find_process(const char* exe) {
    const std::wstring wanted(exe, exe + std::strlen(exe));
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, wanted.c_str()) == 0 && entry.th32ProcessID != GetCurrentProcessId())
            found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

// A process id as console-modes-around reports it: a name can also be that
// of an earlier run the wineserver has not let go of yet.
DWORD process_id(const char* given) {
    char* end = nullptr;
    const unsigned long pid = std::strtoul(given, &end, 10);
    return (*given != '\0' && *end == '\0') ? static_cast<DWORD>(pid) : 0;
}

INPUT_RECORD key(bool down, WORD vk, wchar_t ch, DWORD state) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = vk;
    r.Event.KeyEvent.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    r.Event.KeyEvent.uChar.UnicodeChar = ch;
    r.Event.KeyEvent.dwControlKeyState = state;
    return r;
}

void press(std::vector<INPUT_RECORD>& out, WORD vk, wchar_t ch = 0, DWORD state = 0) {
    out.push_back(key(true, vk, ch, state));
    out.push_back(key(false, vk, ch, state));
}

bool add_key(std::vector<INPUT_RECORD>& out, const std::string& name) {
    if (name == "pause") press(out, VK_PAUSE);
    else if (name == "ctrl-break") press(out, VK_CANCEL, 0, LEFT_CTRL_PRESSED);
    else if (name == "ctrl-numlock") press(out, VK_NUMLOCK, 0, LEFT_CTRL_PRESSED);
    else if (name == "ctrl-prtsc") press(out, VK_SNAPSHOT, 0, LEFT_CTRL_PRESSED);
    else if (name == "ctrl-prtsc-up") out.push_back(key(false, VK_SNAPSHOT, 0, LEFT_CTRL_PRESSED));
    else if (name == "shift") press(out, VK_SHIFT, 0, SHIFT_PRESSED);
    else if (name.rfind("text:", 0) == 0) {
        for (const char c : name.substr(5)) {
            const SHORT vk = VkKeyScanW(static_cast<wchar_t>(c));
            press(out, static_cast<WORD>(vk & 0xFF), static_cast<wchar_t>(c), (vk & 0x100) ? SHIFT_PRESSED : 0);
        }
    } else {
        return false;
    }
    return true;
}

// The window made smaller before the buffer, larger after it: the window
// must always fit in the buffer. Wine tells the program of the buffer's
// change alone, which on growing comes while the window is still the small
// one; the size event conhost sends once a user's resize is done follows.
bool resize(const std::string& size) {
    int columns = 0;
    int rows = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &columns, &rows) != 2 || columns < 1 || rows < 1) return false;
    HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) return false;
    const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    const COORD buffer{static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
    const bool first = SetConsoleWindowInfo(output, TRUE, &window);
    const bool sized = SetConsoleScreenBufferSize(output, buffer);
    if (!sized || !(first || SetConsoleWindowInfo(output, TRUE, &window))) return false;
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    INPUT_RECORD done{};
    done.EventType = WINDOW_BUFFER_SIZE_EVENT;
    done.Event.WindowBufferSizeEvent.dwSize = buffer;
    DWORD written = 0;
    return input != INVALID_HANDLE_VALUE && WriteConsoleInputW(input, &done, 1, &written) && written == 1;
}

int show_title() {
    wchar_t title[512] = L"";
    if (GetConsoleTitleW(title, 512) == 0 && GetLastError() != ERROR_SUCCESS) return 1;
    // Standard output is still this tool's own: the attach changed only the console.
    std::printf("%ls\n", title);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: inject-keys PID|PROGRAM.exe KEY...\n", stderr);
        return 2;
    }
    std::vector<INPUT_RECORD> records;
    const std::string window_size = std::strncmp(argv[2], "window:", 7) == 0 ? argv[2] + 7 : "";
    const bool title = std::strcmp(argv[2], "title") == 0;
    for (int i = window_size.empty() && !title ? 2 : 3; i < argc; ++i) {
        if (!add_key(records, argv[i])) {
            std::fprintf(stderr, "inject-keys: unknown key %s\n", argv[i]);
            return 2;
        }
    }
    DWORD pid = process_id(argv[1]);
    for (int tries = 0; tries < 100 && pid == 0; ++tries) {
        pid = find_process(argv[1]);
        if (pid == 0) Sleep(50);
    }
    if (pid == 0) {
        std::fprintf(stderr, "inject-keys: no process %s\n", argv[1]);
        return 1;
    }
    FreeConsole();
    if (!AttachConsole(pid)) {
        std::fprintf(stderr, "inject-keys: cannot attach to the console of %lu\n", pid);
        return 1;
    }
    if (!window_size.empty()) return resize(window_size) ? 0 : 1;
    if (title) return show_title();
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    const bool ok = input != INVALID_HANDLE_VALUE &&
                    WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written) &&
                    written == records.size();
    return ok ? 0 : 1;
}
