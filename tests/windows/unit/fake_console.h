// A console for the Windows host's unit tests: its modes, code pages, cursor
// and colours as plain fields, input records and file bytes queued by the
// test, and every write kept with the output mode in force when it came.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "windows/console_api.h"

namespace dipcalc::testing {

// Made-up values, compared but never passed to Windows by the fake. They must differ from one
// another and from nullptr, which stands for a handle that is not open.
inline HANDLE const console_input = reinterpret_cast<HANDLE>(0x10);
inline HANDLE const console_output = reinterpret_cast<HANDLE>(0x14);
inline HANDLE const pipe_input = reinterpret_cast<HANDLE>(0x20);
inline HANDLE const disk_input = reinterpret_cast<HANDLE>(0x24);
inline HANDLE const disk_output = reinterpret_cast<HANDLE>(0x28);
inline HANDLE const error_output = reinterpret_cast<HANDLE>(0x2C);

class FakeConsole : public ConsoleApi {
public:
    struct Write {
        HANDLE handle;
        std::string bytes;
        DWORD mode_then;
    };

    // Only these two handles get a mode. get_mode() and set_mode() fail for a handle without an
    // entry, which is how the code under test sees that it is not a console.
    FakeConsole() {
        modes[console_input] = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                               ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
        modes[console_output] = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
    }

    HANDLE standard_handle(DWORD which) override {
        if (which == STD_INPUT_HANDLE) return stdin_handle;
        if (which == STD_OUTPUT_HANDLE) return stdout_handle;
        return stderr_handle;
    }
    DWORD file_type(HANDLE h) override {
        if (h == nullptr) return FILE_TYPE_UNKNOWN;  // a standard handle that is not open
        if (h == pipe_input) return FILE_TYPE_PIPE;
        if (h == disk_input || h == disk_output) return FILE_TYPE_DISK;
        return FILE_TYPE_CHAR;
    }
    bool get_mode(HANDLE h, DWORD& mode) override {
        const auto it = modes.find(h);
        if (it == modes.end()) return false;
        mode = it->second;
        return true;
    }
    bool set_mode(HANDLE h, DWORD mode) override {
        if (!modes.count(h)) return false;
        // A flag the console lacks makes the whole call fail and leaves the old mode in place, so
        // a caller must try again with fewer flags.
        if (h == console_output && !vt_available && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
        if (h == console_output && !newline_mode_available && (mode & DISABLE_NEWLINE_AUTO_RETURN)) return false;
        modes[h] = mode;
        return true;
    }
    UINT input_code_page() override { return input_cp; }
    UINT output_code_page() override { return output_cp; }
    bool set_input_code_page(UINT page) override { input_cp = page; return true; }
    bool set_output_code_page(UINT page) override { output_cp = page; return true; }
    bool get_cursor(HANDLE, CONSOLE_CURSOR_INFO& info) override { info = cursor; return true; }
    bool set_cursor(HANDLE, const CONSOLE_CURSOR_INFO& info) override { cursor = info; return true; }
    bool get_buffer_info(HANDLE, CONSOLE_SCREEN_BUFFER_INFO& info) override {
        info = CONSOLE_SCREEN_BUFFER_INFO{};
        info.dwSize = {static_cast<SHORT>(columns), 9001};
        // The edges of the window are inclusive: with 25 rows it runs from 100 to 124. It lies
        // well down the buffer, so code that takes the buffer's size for the window's, or row 0
        // for its top, gives wrong results.
        info.srWindow = {0, 100, static_cast<SHORT>(columns - 1), static_cast<SHORT>(100 + rows - 1)};
        info.wAttributes = attributes;
        info.dwCursorPosition = cursor_at;
        return true;
    }
    bool set_text_attribute(HANDLE, WORD a) override { attributes = a; return true; }
    bool get_title(std::wstring& t) override {
        t = title;
        return true;
    }
    bool set_title(const std::wstring& t) override {
        title = t;
        return true;
    }
    bool write_cells(HANDLE, const CHAR_INFO* cells, COORD size, SMALL_RECT& region) override {
        for (int r = region.Top; r <= region.Bottom; ++r) {
            for (int c = region.Left; c <= region.Right; ++c) {
                if (r < 0 || r >= 9001 || c < 0 || c >= columns) continue;
                // The source is indexed from the region's corner and the buffer by absolute
                // position: with Top 100, Left 5 and size.X 80, the cell for row 101, column 7 is
                // cells[82]. Cells outside the buffer are skipped, and the region is left as
                // passed in.
                buffer[{r, c}] = cells[(r - region.Top) * size.X + (c - region.Left)];
            }
        }
        ++cell_writes;
        return true;
    }
    bool set_cursor_position(HANDLE, COORD at) override { cursor_at = at; return true; }
    bool write_text(HANDLE, const wchar_t* text, DWORD length) override {
        // A console that does not interpret VT moves its cursor over every character.
        text_written.append(text, length);
        cursor_at.X = static_cast<SHORT>(cursor_at.X + length);
        return true;
    }

    // Does not block: with nothing queued it succeeds with read at 0, where the real call would
    // wait for a record.
    bool read_input(HANDLE, INPUT_RECORD* records, DWORD size, DWORD& read) override {
        read = 0;
        while (read < size && !input.empty()) {
            records[read++] = input.front();
            input.pop_front();
        }
        return true;
    }
    bool pending_input(HANDLE, DWORD& count) override {
        count = static_cast<DWORD>(input.size());
        return true;
    }
    // Waits on the input queue alone and ignores the handles, so a hit is reported as the first of
    // them. A batch from later is typed only when the queue is empty and the timeout is not 0; a
    // mere poll therefore does not bring the next keys forward.
    DWORD wait_any(const HANDLE*, DWORD, DWORD timeout_ms) override {
        ++waits;
        if (input.empty() && !later.empty() && timeout_ms != 0) {
            input.insert(input.end(), later.front().begin(), later.front().end());
            later.pop_front();
        }
        if (!input.empty()) return WAIT_OBJECT_0;
        // A program that waits for ever for keys the test never gives.
        if (timeout_ms == INFINITE && ++waits_for_nothing > 10000) {
            std::fputs("FakeConsole: the program waits for input that never comes\n", stderr);
            std::abort();
        }
        // No real time passes. A wait without a limit also comes back as a timeout, after 1000 ms
        // on the clock, so that the caller's loop goes round; the counter above ends the run if
        // that happens more than 10000 times in all.
        now += timeout_ms == INFINITE ? 1000 : timeout_ms;
        return WAIT_TIMEOUT;
    }
    bool read_file(HANDLE h, void* into, DWORD size, DWORD& read) override {
        ++reads;
        read_sizes.push_back(size);
        // Only pipe_input reads the pipe's bytes; the other handles share the file's bytes and
        // position.
        std::string& bytes = h == pipe_input ? pipe_bytes : file_bytes;
        std::size_t& at = h == pipe_input ? pipe_at : file_at;
        // Fails without touching error, so last_error() keeps its earlier value; a test that needs
        // a certain code sets read_error instead.
        if (read_fails) return false;
        if (h == nullptr || read_error != 0) {
            error = h == nullptr ? ERROR_INVALID_HANDLE : read_error;
            return false;
        }
        // A pipe gives only what has arrived so far, and that grows in pipe_bytes_ready() alone.
        // With 6 bytes queued and 2 arrived, a read of 4 returns 2; a read before any polling
        // returns 0.
        const std::size_t there = h == pipe_input ? pipe_arrived : bytes.size();
        read = static_cast<DWORD>(std::min<std::size_t>(size, there - at));
        bytes.copy(static_cast<char*>(into), read, at);
        at += read;
        return true;
    }
    bool write_file(HANDLE h, const void* bytes, DWORD size, DWORD& written) override {
        // A real write without a limit would hang here, and the test with it. Aborting with a
        // message shows the cause at once.
        if (h == stalled_reader) {
            std::fputs("FakeConsole: the program waits for a reader that never reads\n", stderr);
            std::abort();
        }
        if (write_error != 0 && (failing_handle == nullptr || h == failing_handle)) {
            error = write_error;
            return false;
        }
        // The cursor moves by bytes, not characters, and does not wrap. This is the trace by which
        // a session can tell that its sequences were shown as text.
        if (h == console_output && !interprets_vt) cursor_at.X = static_cast<SHORT>(cursor_at.X + size);
        // A handle without a mode is recorded with 0; count() is asked first because operator[]
        // would add an entry and turn the handle into a console.
        writes.push_back({h, std::string(static_cast<const char*>(bytes), size), modes.count(h) ? modes[h] : 0});
        written = size;
        return true;
    }
    bool write_file_within(HANDLE h, const void* bytes, DWORD size, DWORD& written, DWORD timeout_ms) override {
        if (h != stalled_reader) return write_file(h, bytes, size, written);
        // The reader takes nothing, so the full timeout passes on the fake's clock and the write
        // ends as a cancelled one does, with no bytes written.
        now += timeout_ms;
        written = 0;
        error = ERROR_OPERATION_ABORTED;
        return false;
    }
    bool seek_by(HANDLE h, long long distance) override {
        // Only the disk input can seek. The distance counts from the current position, and a
        // negative one goes back, to give back bytes read too far; the result is not checked
        // against the file's ends.
        if (h != disk_input) return false;
        file_at = static_cast<std::size_t>(static_cast<long long>(file_at) + distance);
        return true;
    }
    bool pipe_bytes_ready(HANDLE h, DWORD& ready) override {
        // Set ahead of the outcome, so it means something only when the call returns false: not
        // supported for a handle that cannot be asked, a broken pipe for one whose writer is gone.
        error = h != pipe_input || pipe_cannot_tell ? ERROR_NOT_SUPPORTED : ERROR_BROKEN_PIPE;
        if (h != pipe_input || pipe_cannot_tell) return false;
        // The writer adds its bytes a few at a time, each after a wait.
        if (pipe_at == pipe_arrived && pipe_arrived < pipe_bytes.size()) {
            // Counts only the polls that find the pipe drained. With 3 bytes queued, polls 1 and 2
            // report 0 and poll 3 lets in 2; once those are read, polls 4 and 5 report 0 and poll
            // 6 lets in the last one.
            if (++pipe_polls % 3 != 0) {
                ready = 0;
                return true;
            }
            pipe_arrived = std::min(pipe_bytes.size(), pipe_arrived + 2);
        }
        ready = static_cast<DWORD>(pipe_arrived - pipe_at);
        // False, the end of the pipe, comes only when nothing is ready, the writer is gone and all
        // queued bytes have been read. While bytes are still to come, a ready count of 0 is a
        // success, so the caller must keep polling.
        return ready > 0 || !pipe_writer_gone || pipe_at < pipe_bytes.size();
    }
    DWORD last_error() override { return error; }
    unsigned long long now_ms() override { return now; }
    // Moves the clock without sleeping, so loops that poll and sleep run at full speed and their
    // timing can be checked exactly.
    void sleep_ms(DWORD ms) override { now += ms; }

    std::string written_to(HANDLE h) const {
        std::string all;
        for (const auto& w : writes) if (w.handle == h) all += w.bytes;
        return all;
    }

    HANDLE stdin_handle = console_input;
    HANDLE stdout_handle = console_output;
    // The same handle as the output, so error text lands among the console's writes; a test that
    // must tell them apart sets error_output here.
    HANDLE stderr_handle = console_output;
    std::map<HANDLE, DWORD> modes;
    bool vt_available = true;
    bool newline_mode_available = true;
    UINT input_cp = 850;
    UINT output_cp = 850;
    CONSOLE_CURSOR_INFO cursor{25, TRUE};
    WORD attributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
    std::wstring title = L"Windows PowerShell";
    int columns = 80;
    int rows = 25;
    bool interprets_vt = true;  // wine's console takes VT mode but shows the sequences as text
    // X first, then Y: column 0 of row 100, the top row of the window that get_buffer_info()
    // reports.
    COORD cursor_at{0, 100};
    std::map<std::pair<int, int>, CHAR_INFO> buffer;  // cells written, by row and column
    int cell_writes = 0;
    std::wstring text_written;
    std::deque<INPUT_RECORD> input;
    std::deque<std::vector<INPUT_RECORD>> later;  // batches typed once the program waits
    std::string pipe_bytes;
    std::size_t pipe_at = 0;
    std::size_t pipe_arrived = 0;
    int pipe_polls = 0;
    bool pipe_writer_gone = true;
    bool pipe_cannot_tell = false;  // PeekNamedPipe unsupported, as under wine
    DWORD error = 0;
    DWORD write_error = 0;  // every write fails with it
    HANDLE failing_handle = nullptr;  // only the writes to this one, where set
    HANDLE stalled_reader = nullptr;  // whose reader takes nothing
    std::string file_bytes;
    std::size_t file_at = 0;
    bool read_fails = false;
    DWORD read_error = 0;  // every read fails with it
    int reads = 0;
    std::vector<DWORD> read_sizes;
    int waits = 0;
    int waits_for_nothing = 0;
    unsigned long long now = 1000;
    std::vector<Write> writes;
};

}  // namespace dipcalc::testing
