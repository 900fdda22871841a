// The full-wave check's engine in the Windows console: nec2c.exe, found
// beside the program, run as a child process on one deck in a private
// temporary folder, within a time bound. The child has no console (its
// standard streams are NUL, so it never writes over the screen) and is in a
// job that ends it when the program ends; past its time or at a break it is
// killed and waited for, and the folder and its files are removed every time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "fullwave/nec_engine.h"

namespace dipcalc {

// How the engine waits for its child: a console device watches the keyboard
// meanwhile (keys join the typed-ahead queue, a break ends the wait).
class ChildWatch {
public:
    enum class End : std::uint8_t { exited, timed_out, interrupted };
    virtual ~ChildWatch() = default;
    virtual End wait_for_child(HANDLE process, DWORD timeout_ms) = 0;
};

// A wait for the child alone, for `dipcalc check` and redirected input.
class ChildTimeout final : public ChildWatch {
public:
    End wait_for_child(HANDLE process, DWORD timeout_ms) override {
        return WaitForSingleObject(process, timeout_ms) == WAIT_OBJECT_0 ? End::exited : End::timed_out;
    }
};

class NecChildProcess final : public NecEngine {
public:
    // `engine`: the path of nec2c.exe; `temp_parent`: where the private
    // folders go (GetTempPathW's folder when empty).
    NecChildProcess(std::wstring engine, ChildWatch& watch, std::wstring temp_parent = {})
        : engine_(std::move(engine)), temp_parent_(std::move(temp_parent)), watch_(watch) {}

    // Every run from now on ends by `budget_ms` from now (the check's whole bound).
    void limit_runs_to(DWORD budget_ms) { deadline_ms_ = GetTickCount64() + budget_ms; }

    NecReply run(std::string_view deck) override;

private:
    DWORD time_left() const;

    std::wstring engine_;
    std::wstring temp_parent_;
    ChildWatch& watch_;
    unsigned long long deadline_ms_ = 0;
};

// nec2c.exe in the program's own folder.
std::wstring engine_beside_program();

}  // namespace dipcalc
