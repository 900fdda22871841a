/*
 * Forwards each call of the interface to its Windows counterpart, turning BOOL results into bool
 * and leaving the error code to last_error. Most methods are a single call on the caller's thread
 * and keep no state. The write with a time limit is the exception: it starts a second thread for
 * the length of one write, which cancels the blocked call from outside.
 */
#include "windows/console_api.h"

#include <algorithm>

namespace dipcalc {

namespace {

// Cancels the calling thread's synchronous I/O once `timeout_ms` has passed,
// and again every little while after (the I/O may not have begun at the
// first cancel), until it goes out of scope.
class IoDeadline {
public:
    // GetCurrentThread gives a pudo handle that means whichever thread uses it, so the watcher
    // needs a real duplicate to reach the writing thread. The watcher starts last, once the fields
    // it reads are set; if any step fails, watcher_ stays null and armed() is false.
    explicit IoDeadline(DWORD timeout_ms) : timeout_ms_(timeout_ms) {
        const HANDLE self = GetCurrentProcess();
        if (!DuplicateHandle(self, GetCurrentThread(), self, &thread_, 0, FALSE, DUPLICATE_SAME_ACCESS)) return;
        done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (done_ != nullptr) watcher_ = CreateThread(nullptr, 0, &IoDeadline::watch, this, 0, nullptr);
    }
    // The watcher reads this object through a pointer, so it is told to stop and waited for before
    // any handle is closed or the object goes away.
    ~IoDeadline() {
        if (watcher_ != nullptr) {
            SetEvent(done_);
            WaitForSingleObject(watcher_, INFINITE);
            CloseHandle(watcher_);
        }
        if (done_ != nullptr) CloseHandle(done_);
        if (thread_ != nullptr) CloseHandle(thread_);
    }
    IoDeadline(const IoDeadline&) = delete;
    IoDeadline& operator=(const IoDeadline&) = delete;

    bool armed() const { return watcher_ != nullptr; }

private:
    static DWORD WINAPI watch(void* deadline) {
        constexpr DWORD again_ms = 20;
        const auto& d = *static_cast<const IoDeadline*>(deadline);
        // The first wait lasts the whole limit, later ones 20 ms: with a limit of 500 the cancels
        // come at about 500, 520, 540 ms and so on until done_ is set. A limit of 0 cancels at
        // once.
        for (DWORD wait = d.timeout_ms_; WaitForSingleObject(d.done_, wait) == WAIT_TIMEOUT; wait = again_ms)
            CancelSynchronousIo(d.thread_);
        return 0;
    }

    DWORD timeout_ms_;
    HANDLE thread_ = nullptr;
    HANDLE done_ = nullptr;
    HANDLE watcher_ = nullptr;
};

class WindowsCalls final : public ConsoleApi {
public:
    HANDLE standard_handle(DWORD which) override { return GetStdHandle(which); }
    DWORD file_type(HANDLE handle) override { return GetFileType(handle); }
    bool get_mode(HANDLE handle, DWORD& mode) override { return GetConsoleMode(handle, &mode); }
    bool set_mode(HANDLE handle, DWORD mode) override { return SetConsoleMode(handle, mode); }
    UINT input_code_page() override { return GetConsoleCP(); }
    UINT output_code_page() override { return GetConsoleOutputCP(); }
    bool set_input_code_page(UINT page) override { return SetConsoleCP(page); }
    bool set_output_code_page(UINT page) override { return SetConsoleOutputCP(page); }
    bool get_cursor(HANDLE output, CONSOLE_CURSOR_INFO& info) override { return GetConsoleCursorInfo(output, &info); }
    bool set_cursor(HANDLE output, const CONSOLE_CURSOR_INFO& info) override {
        return SetConsoleCursorInfo(output, &info);
    }
    bool get_buffer_info(HANDLE output, CONSOLE_SCREEN_BUFFER_INFO& info) override {
        return GetConsoleScreenBufferInfo(output, &info);
    }
    bool set_text_attribute(HANDLE output, WORD attributes) override {
        return SetConsoleTextAttribute(output, attributes);
    }
    bool get_title(std::wstring& title) override {
        // A title is at most a few thousand characters; the call says how many it copied.
        std::wstring buffer(4096, L'\0');
        // A length of zero means either an empty title or a failure, and only the last error tells
        // them apart; clearing it first keeps an older error from being mistaken for this call's.
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetConsoleTitleW(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0 && GetLastError() != ERROR_SUCCESS) return false;
        // Capped at 4095 characters, so a larger reported length cannot read past the buffer.
        title.assign(buffer.data(), std::min<std::size_t>(length, buffer.size() - 1));
        return true;
    }
    bool set_title(const std::wstring& title) override { return SetConsoleTitleW(title.c_str()); }
    // The region is read and written: it names the target rectangle, and the call changes it to
    // the part actually written.
    bool write_cells(HANDLE output, const CHAR_INFO* cells, COORD size, SMALL_RECT& region) override {
        return WriteConsoleOutputW(output, cells, size, COORD{0, 0}, &region);
    }
    bool set_cursor_position(HANDLE output, COORD at) override { return SetConsoleCursorPosition(output, at); }
    bool write_text(HANDLE output, const wchar_t* text, DWORD length) override {
        DWORD written = 0;
        return WriteConsoleW(output, text, length, &written, nullptr);
    }
    bool read_input(HANDLE input, INPUT_RECORD* records, DWORD size, DWORD& read) override {
        return ReadConsoleInputW(input, records, size, &read);
    }
    bool pending_input(HANDLE input, DWORD& count) override { return GetNumberOfConsoleInputEvents(input, &count); }
    DWORD wait_any(const HANDLE* handles, DWORD count, DWORD timeout_ms) override {
        // FALSE waits for any one handle; when several are signalled the lowest index is returned,
        // so the order of the array is a priority.
        return WaitForMultipleObjects(count, handles, FALSE, timeout_ms);
    }
    bool read_file(HANDLE handle, void* into, DWORD size, DWORD& read) override {
        return ReadFile(handle, into, size, &read, nullptr);
    }
    bool write_file(HANDLE handle, const void* bytes, DWORD size, DWORD& written) override {
        return WriteFile(handle, bytes, size, &written, nullptr);
    }
    bool write_file_within(HANDLE handle, const void* bytes, DWORD size, DWORD& written, DWORD timeout_ms) override {
        // Built on the thread that writes, because it is the constructing thread whose I/O gets
        // cancelled; it lives until the write has returned.
        const IoDeadline deadline(timeout_ms);
        if (!deadline.armed()) {  // no thread to watch the write: given up rather than waited for unbounded
            // The same error as a cancelled write, so HandlePort::write reports a timeout in both
            // cases.
            SetLastError(ERROR_OPERATION_ABORTED);
            return false;
        }
        return WriteFile(handle, bytes, size, &written, nullptr);
    }
    bool seek_by(HANDLE handle, long long distance) override {
        LARGE_INTEGER by;
        by.QuadPart = distance;
        // Relative to the current position; a negative distance moves back.
        return SetFilePointerEx(handle, by, nullptr, FILE_CURRENT);
    }
    bool pipe_bytes_ready(HANDLE pipe, DWORD& ready) override {
        // With no buffer given, the call only counts: the bytes stay in the pipe for a later read.
        return PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr);
    }
    DWORD last_error() override { return GetLastError(); }
    // Counts from system start in 64 bits, so deadlines made by adding to it do not wrap and clock
    // changes do not shift them.
    unsigned long long now_ms() override { return GetTickCount64(); }
    void sleep_ms(DWORD ms) override { Sleep(ms); }
};

}  // namespace

ConsoleApi& windows_calls() {
    static WindowsCalls calls;
    return calls;
}

}  // namespace dipcalc
