// Test-only: runs a program in this console and writes what the console
// was like before and after it, and the program's exit status, to a report
// file; the console must be given back exactly as it was found.
//   console-modes-around REPORT PROGRAM [ARGUMENT...]
// A line of the report: "before|after input=… output=… input-cp=…
// output-cp=… cursor=SIZE,VISIBLE attributes=… title=…"; "program PID" as
// soon as it runs (the process inject-keys is to type into), then "status N".
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE open_console(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

void describe(std::FILE* report, const char* when) {
    HANDLE in = open_console(L"CONIN$");
    HANDLE out = open_console(L"CONOUT$");
    DWORD in_mode = 0, out_mode = 0;
    GetConsoleMode(in, &in_mode);
    GetConsoleMode(out, &out_mode);
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(out, &cursor);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    wchar_t title[512] = L"";
    GetConsoleTitleW(title, 512);
    std::fprintf(report, "%s input=0x%lx output=0x%lx input-cp=%u output-cp=%u cursor=%lu,%d attributes=0x%x title=%ls\n",
                 when, in_mode, out_mode, GetConsoleCP(), GetConsoleOutputCP(), cursor.dwSize, cursor.bVisible,
                 info.wAttributes, title);
    CloseHandle(in);
    CloseHandle(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: console-modes-around REPORT PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    std::FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr) return 2;
    std::string command;
    for (int i = 2; i < argc; ++i) command += std::string(i > 2 ? " \"" : "\"") + argv[i] + "\"";
    // Ctrl+C and Ctrl+Break reach every program of the console: they are the
    // program's to answer, and must not end this one first.
    SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
    describe(report, "before");
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        std::fprintf(report, "cannot start %s\n", command.c_str());
        return 2;
    }
    // Written at once: the tests type into this process, not into another
    // one of the same name that the wineserver may still hold.
    std::fprintf(report, "program %lu\n", process.dwProcessId);
    std::fflush(report);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    describe(report, "after");
    std::fprintf(report, "status %lu\n", status);
    std::fclose(report);
    return static_cast<int>(status);
}
