// The Windows calls the console host makes, behind one interface: the real
// ones (windows_calls) for the program, a fake console for the host's unit
// tests. Each call answers as the Windows call does: false (or an invalid
// handle) on failure, with the details from the fake where a test needs them.
#pragma once

#include <windows.h>

#include <string>

#include "terminal/output/terminal_size.h"

namespace dipcalc {

class ConsoleApi {
public:
    virtual ~ConsoleApi() = default;

    virtual HANDLE standard_handle(DWORD which) = 0;  // STD_INPUT_HANDLE, ...
    virtual DWORD file_type(HANDLE handle) = 0;       // FILE_TYPE_CHAR, _PIPE, _DISK
    virtual bool get_mode(HANDLE handle, DWORD& mode) = 0;  // fails for anything but a console
    virtual bool set_mode(HANDLE handle, DWORD mode) = 0;
    virtual UINT input_code_page() = 0;
    virtual UINT output_code_page() = 0;
    virtual bool set_input_code_page(UINT page) = 0;
    virtual bool set_output_code_page(UINT page) = 0;
    virtual bool get_cursor(HANDLE output, CONSOLE_CURSOR_INFO& info) = 0;
    virtual bool set_cursor(HANDLE output, const CONSOLE_CURSOR_INFO& info) = 0;
    virtual bool get_buffer_info(HANDLE output, CONSOLE_SCREEN_BUFFER_INFO& info) = 0;
    virtual bool set_text_attribute(HANDLE output, WORD attributes) = 0;
    // The console window's title (GetConsoleTitleW, SetConsoleTitleW).
    virtual bool get_title(std::wstring& title) = 0;
    virtual bool set_title(const std::wstring& title) = 0;
    // For consoles without VT: cells written in one piece, the cursor placed,
    // text written at the cursor (WriteConsoleOutputW, SetConsoleCursorPosition,
    // WriteConsoleW).
    virtual bool write_cells(HANDLE output, const CHAR_INFO* cells, COORD size, SMALL_RECT& region) = 0;
    virtual bool set_cursor_position(HANDLE output, COORD at) = 0;
    virtual bool write_text(HANDLE output, const wchar_t* text, DWORD length) = 0;

    // ReadConsoleInputW: blocks until at least one record is there.
    virtual bool read_input(HANDLE input, INPUT_RECORD* records, DWORD size, DWORD& read) = 0;
    virtual bool pending_input(HANDLE input, DWORD& count) = 0;
    // WaitForMultipleObjects for any one of them: WAIT_OBJECT_0 + i, WAIT_TIMEOUT or WAIT_FAILED.
    virtual DWORD wait_any(const HANDLE* handles, DWORD count, DWORD timeout_ms) = 0;

    virtual bool read_file(HANDLE handle, void* into, DWORD size, DWORD& read) = 0;
    virtual bool write_file(HANDLE handle, const void* bytes, DWORD size, DWORD& written) = 0;
    // The same, cancelled when it has not finished within timeout_ms (a
    // pipe's reader that stopped reading): false, ERROR_OPERATION_ABORTED.
    // Anonymous pipes have no write with a time limit of their own.
    virtual bool write_file_within(HANDLE handle, const void* bytes, DWORD size, DWORD& written,
                                   DWORD timeout_ms) = 0;
    virtual bool seek_by(HANDLE handle, long long distance) = 0;
    // PeekNamedPipe: the bytes a pipe holds now; false when its writer is
    // gone and nothing is left (or it is no pipe).
    virtual bool pipe_bytes_ready(HANDLE pipe, DWORD& ready) = 0;
    virtual DWORD last_error() = 0;

    virtual unsigned long long now_ms() = 0;
    virtual void sleep_ms(DWORD ms) = 0;
};

// The real calls.
ConsoleApi& windows_calls();

// The size of the console's window, the part of its buffer the user sees.
inline TerminalSize window_size(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    return TerminalSize{info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1};
}

}  // namespace dipcalc
