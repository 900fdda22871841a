/*
 * Runs nec2c.exe on one deck and returns its output text or the reason there is none. run() writes
 * the deck into a fresh folder, starts the child suspended with NUL as its only inherited handle,
 * puts it in a job, resumes it and lets the ChildWatch wait. Each resource belongs to a local
 * object, so every early return cleans up. Those objects are destroyed in reverse order of
 * declaration, which the code relies on: the child must be gone before its folder is emptied.
 */
#include "windows/nec_child_process.h"

#include <string_view>
#include <vector>

namespace dipcalc {

namespace {

// One run without the check's bound: the longest deck the check writes
// takes well under a second natively.
constexpr DWORD run_bound_ms = 20000;
// A killed child is gone almost at once; its files are removed only after.
constexpr DWORD kill_wait_ms = 5000;

// Closes its handle when it goes. CreateFileW reports failure as INVALID_HANDLE_VALUE and
// CreateJobObjectW as null; the constructor folds both into null, so one test serves for either. A
// move empties the source, which keeps the handle from being closed twice.
class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Handle(Handle&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&&) = delete;
    ~Handle() {
        if (h_) CloseHandle(h_);
    }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HANDLE h_;
};

// Kills the child unless it has ended, and waits for it, before its folder
// goes: past its time, at a break, or when the program ends meanwhile.
class Reaper {
public:
    explicit Reaper(HANDLE process) : process_(process) {}
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;
    ~Reaper() {
        // A process handle is signalled once the process has ended, so a wait of zero only asks
        // whether it is still running.
        if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) return;
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, kill_wait_ms);
    }

private:
    HANDLE process_;
};

NecReply failed(std::string why) { return {NecReply::Status::failed, std::move(why)}; }

std::wstring folder_of(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A folder of this run's own, removed with whatever is in it when it goes.
class PrivateFolder {
public:
    // On failure path_ stays empty, which made() reports and the destructor takes as nothing to
    // remove.
    explicit PrivateFolder(std::wstring parent) {
        if (parent.empty()) {
            wchar_t temp[MAX_PATH + 1];
            const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
            // GetTempPathW returns the size it needs when the buffer is too short, so a length
            // above MAX_PATH means that no path was stored.
            if (length == 0 || length > MAX_PATH) return;
            parent.assign(temp, length);
        }
        if (parent.back() != L'\\' && parent.back() != L'/') parent += L'\\';
        // Shared by all instances, so each run in this process tries a new number. If process 4120
        // finds dipcalc-nec-4120-1 left behind, it goes on to dipcalc-nec-4120-2.
        static unsigned serial = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::wstring path = parent + L"dipcalc-nec-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(++serial);
            if (CreateDirectoryW(path.c_str(), nullptr)) {
                path_ = path + L"\\";
                return;
            }
            // Another name helps only against a name already taken; any other error would just
            // repeat.
            if (GetLastError() != ERROR_ALREADY_EXISTS) return;
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder() {
        if (path_.empty()) return;
        WIN32_FIND_DATAW found;
        // RemoveDirectoryW takes only an empty folder, so the files go first, and the search
        // handle is closed before the folder is removed.
        const HANDLE search = FindFirstFileW((path_ + L"*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((path_ + found.cFileName).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(path_.c_str());
    }
    bool made() const { return !path_.empty(); }
    std::wstring file(const wchar_t* name) const { return path_ + name; }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

bool write_file(const std::wstring& path, std::string_view text) {
    // CREATE_NEW fails rather than write over an existing file. The handle shares nothing, so it
    // has to be closed, as it is on return, before the child can open the deck.
    const Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

enum class Output : std::uint8_t { read, none, oversized };

// The output file's text with LF line ends, as nec2c writes it elsewhere.
Output read_output(const std::wstring& path, std::string& text) {
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return Output::none;
    char buffer[16384];
    DWORD read = 0;
    std::size_t taken = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        taken += read;
        // Tested before the block is appended, so text never grows past the bound. The count is of
        // raw bytes, the dropped carriage returns included.
        if (taken > most_nec_output_bytes) return Output::oversized;
        for (DWORD i = 0; i < read; ++i) {
            if (buffer[i] != '\r') text += buffer[i];
        }
    }
    return text.empty() ? Output::none : Output::read;
}

// The child's standard streams: NUL, inherited.
Handle null_device() {
    // TRUE makes the handle inheritable, which a handle must be to stand in the child's handle
    // list.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return Handle(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The list of the handles a child inherits: NUL alone, never another
// inheritable handle of the program's (a pipe it was given by its shell).
class InheritedHandles {
public:
    explicit InheritedHandles(HANDLE only) : only_(only) {
        SIZE_T size = 0;
        // This first call is meant to fail: it only reports how many bytes the list needs.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        list_ = list;
        // The list keeps the address of only_, not its value, so the member must stay in place as
        // long as the list is used; hence no copies.
        if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &only_, sizeof only_, nullptr,
                                       nullptr)) {
            DeleteProcThreadAttributeList(list_);
            list_ = nullptr;
        }
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles() {
        if (list_) DeleteProcThreadAttributeList(list_);
    }
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    HANDLE only_;
    std::vector<unsigned char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// A job that kills its processes when its last handle closes: the child
// never outlives the program, however the program ends.
Handle killing_job() {
    // Unnamed and not inheritable, so this program holds the only handle and its closing is the
    // last.
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

}  // namespace

// A deadline of 0 means no overall limit. With a deadline of 50000 and the clock at 42000, 8000 ms
// are left; from 50000 on the result is 0, since the unsigned difference would wrap to a huge
// time.
DWORD NecChildProcess::time_left() const {
    if (deadline_ms_ == 0) return run_bound_ms;
    const unsigned long long now = GetTickCount64();
    return now >= deadline_ms_ ? 0 : static_cast<DWORD>(deadline_ms_ - now);
}

NecReply NecChildProcess::run(std::string_view deck) {
    if (GetFileAttributesW(engine_.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return {NecReply::Status::missing, "nec2c.exe is not beside dipcalc.exe (the zip has it)"};
    }
    const DWORD budget = time_left();
    if (budget == 0) return {NecReply::Status::timed_out, {}};
    const PrivateFolder folder(temp_parent_);
    if (!folder.made()) return failed("no temporary folder for nec2c");
    if (!write_file(folder.file(L"deck.nec"), deck)) return failed("the deck could not be written");

    const Handle null = null_device();
    if (!null) return failed("NUL could not be opened for nec2c");
    const InheritedHandles inherited(null.get());
    if (!inherited.get()) return failed("nec2c.exe could not be given its handles");
    STARTUPINFOEXW start{};
    // The size is that of the extended structure, as EXTENDED_STARTUPINFO_PRESENT requires.
    start.StartupInfo.cb = sizeof start;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = start.StartupInfo.hStdOutput = start.StartupInfo.hStdError = null.get();
    start.lpAttributeList = inherited.get();
    // The quotes keep a path with spaces in one piece, and the bare file names resolve in the
    // private folder, the child's current directory. CreateProcessW may write into this buffer, so
    // it cannot be a constant.
    std::wstring command = L"\"" + engine_ + L"\" -i deck.nec -o out.txt";
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(engine_.c_str(), command.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                        folder.path().c_str(), &start.StartupInfo, &child)) {
        return failed("nec2c.exe could not be started");
    }
    const Handle process(child.hProcess);
    const Handle thread(child.hThread);
    const Handle job = killing_job();
    // The child is still suspended here, so it is in the job before it runs its first instruction.
    if (job) AssignProcessToJobObject(job.get(), process.get());
    // Declared after the folder and the process handle, so it is destroyed before both: the child
    // is ended while its handle is open and its files still exist.
    const Reaper reaper(process.get());
    ResumeThread(thread.get());

    const ChildWatch::End end = watch_.wait_for_child(process.get(), budget);
    if (end == ChildWatch::End::interrupted) return {NecReply::Status::interrupted, {}};
    if (end == ChildWatch::End::timed_out) return {NecReply::Status::timed_out, {}};
    // Starts as a failure, so an exit code that cannot be read is not taken for success.
    DWORD status = 1;
    GetExitCodeProcess(process.get(), &status);
    if (status != 0) return failed("nec2c ended with status " + std::to_string(status));
    NecReply reply;
    const Output output = read_output(folder.file(L"out.txt"), reply.text);
    if (output == Output::oversized) return failed(oversized_nec_output_text);
    if (output == Output::none) return failed("nec2c wrote nothing");
    return reply;
}

std::wstring engine_beside_program() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L"nec2c.exe";
        // A length equal to the buffer's size means the path was cut off, so the buffer doubles,
        // from 260 to 520 and so on, until the path fits.
        if (length < path.size()) return folder_of(std::wstring(path.data(), length)) + L"nec2c.exe";
        path.resize(path.size() * 2);
    }
}

}  // namespace dipcalc
