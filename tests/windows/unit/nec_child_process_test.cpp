/*
 * Runs decks through NecChildProcess with the fake engine and checks the reply and what the run
 * leaves behind. A test makes a TempParent, then a watch, then the runner that is given both;
 * being declared first, the folder is removed last. The deck's first line decides how the fake
 * behaves, and the reply's status and text show what the runner made of it. Folder entries and
 * fake processes are counted after run has returned, so they show whether it cleaned up.
 */
#include "windows/nec_child_process.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace dipcalc {
namespace {

using Status = NecReply::Status;

// The fake engine beside this test program (tests/windows/fake_nec2c.cpp).
std::wstring fake_engine() {
    std::wstring engine = engine_beside_program();
    // Cuts as many characters as nec2c.exe has, nine, without comparing them: the folder and its
    // backslash stay and the fake's name follows.
    return engine.substr(0, engine.size() - std::wstring(L"nec2c.exe").size()) + L"fake-nec2c.exe";
}

// A temporary folder of the test's own, for the runner's private folders.
class TempParent {
public:
    TempParent() {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        // GetTempPathW ends its path with a backslash, so the name is appended directly. The
        // process id keeps two test programs apart, but within one program the name is the same
        // each time, so only one TempParent may live at a time.
        path_ = std::wstring(temp) + L"dipcalc-nec-test-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    // RemoveDirectoryW removes only an empty folder: a file left by one run stays and is counted
    // by the next TempParent too.
    ~TempParent() { RemoveDirectoryW(path_.c_str()); }
    const std::wstring& path() const { return path_; }
    // Files and folders left in it.
    int entries() const {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
        // A folder that cannot be listed gives -1, so that it does not pass for the 0 of an empty
        // one.
        if (search == INVALID_HANDLE_VALUE) return -1;
        int count = 0;
        do {
            if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..") ++count;
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return count;
    }

private:
    std::wstring path_;
};

int fakes_running() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize is set beforehand, and the count would then be 0
    // whatever is running.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, L"fake-nec2c.exe") == 0) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

// A watch that the user breaks off at once.
class BreakAtOnce final : public ChildWatch {
public:
    // Returns without waiting on the handle, so ending the hanging child is left to the runner.
    End wait_for_child(HANDLE, DWORD) override { return End::interrupted; }
};

TEST(NecChildProcess, RunsTheEngineOnTheDeckInAPrivateFolderAndLeavesNothing) {
    const TempParent parent;
    ChildTimeout watch;
    NecChildProcess engine(fake_engine(), watch, parent.path());
    const NecReply reply = engine.run("CM ok\nGW 1 11 0 0 -1 0 0 1 0.001\nEN\n");
    EXPECT_EQ(reply.status, Status::ok);
    EXPECT_EQ(reply.text,
              "ARGS -i deck.nec -o out.txt\nFOLDER private\nCM ok\nGW 1 11 0 0 -1 0 0 1 0.001\nEN\n")
        << "the deck as given, the output with LF line ends";
    EXPECT_EQ(parent.entries(), 0);
}

// Every way a run can go wrong: a reason, the child gone, no file left.
TEST(NecChildProcess, AFailedRunSaysWhyAndLeavesNoChildAndNoFile) {
    const struct {
        const char* deck;
        bool interrupt;
        DWORD bound_ms;  // short for a hang, room to write 64 MiB
        Status status;
        const char* text;
    } cases[] = {
        {"CM fail\n", false, 1000, Status::failed, "nec2c ended with status 3"},
        {"CM silent\n", false, 1000, Status::failed, "nec2c wrote nothing"},
        {"CM huge\n", false, 15000, Status::failed, "nec2c's output is over 64 MiB"},
        {"CM hang\n", false, 1000, Status::timed_out, ""},
        {"CM hang\n", true, 1000, Status::interrupted, ""},
    };
    for (const auto& c : cases) {
        const TempParent parent;
        ChildTimeout timeout;
        BreakAtOnce user_break;
        NecChildProcess engine(fake_engine(), c.interrupt ? static_cast<ChildWatch&>(user_break) : timeout,
                               parent.path());
        engine.limit_runs_to(c.bound_ms);
        const NecReply reply = engine.run(c.deck);
        EXPECT_EQ(reply.status, c.status) << c.deck;
        EXPECT_EQ(reply.text.substr(0, 200), c.text) << c.deck;  // not all of 64 MiB
        EXPECT_EQ(parent.entries(), 0) << c.deck;
        EXPECT_EQ(fakes_running(), 0) << c.deck;
    }
}

// An inheritable handle of the program's own (a pipe from its shell, say)
// is not the engine's: only its NUL streams are passed on.
TEST(NecChildProcess, TheEngineInheritsNoHandleButItsStreams) {
    const TempParent parent;
    ChildTimeout watch;
    NecChildProcess engine(fake_engine(), watch, parent.path());
    // TRUE makes both ends inheritable; with FALSE no child could inherit them and the probe would
    // prove nothing.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(CreatePipe(&reader, &writer, &inherit, 0));
    for (const HANDLE handle : {reader, writer}) {
        // An inherited handle has the same value in the child, so its number in the deck is enough
        // to probe it.
        const auto value = std::to_string(reinterpret_cast<std::uintptr_t>(handle));
        const NecReply reply = engine.run("CM probe " + value + "\n");
        EXPECT_EQ(reply.status, Status::ok) << value;
        EXPECT_EQ(reply.text, "CLOSED\n") << value;
    }
    CloseHandle(reader);
    CloseHandle(writer);
    EXPECT_EQ(parent.entries(), 0);
}

TEST(NecChildProcess, AMissingEngineIsMissingAndAnExhaustedBoundRunsNothing) {
    const TempParent parent;
    ChildTimeout watch;
    NecChildProcess missing(L"C:\\no such folder\\nec2c.exe", watch, parent.path());
    const NecReply reply = missing.run("CM ok\n");
    EXPECT_EQ(reply.status, Status::missing);
    EXPECT_NE(reply.text.find("nec2c.exe"), std::string::npos) << reply.text;

    NecChildProcess engine(fake_engine(), watch, parent.path());
    // The deck is one that succeeds above, so timed_out can come only from the bound of 0.
    engine.limit_runs_to(0);
    EXPECT_EQ(engine.run("CM ok\n").status, Status::timed_out);
    EXPECT_EQ(parent.entries(), 0);
}

}  // namespace
}  // namespace dipcalc
