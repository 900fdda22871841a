// A temporary folder of a test's own for stand-in programs (a printer, an
// engine) and what they record, removed with all in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace dipcalc::e2e {

class StubFolder {
public:
    StubFolder();
    ~StubFolder();
    StubFolder(const StubFolder&) = delete;
    StubFolder& operator=(const StubFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    // A shell script at `name` (below the folder), executable.
    void add_program(const std::string& name, const std::string& script) const;
    // The whole of the file `name`; empty when there is none yet.
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

}  // namespace dipcalc::e2e
