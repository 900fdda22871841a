#include "posix/nec2c_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace dipcalc {
namespace {

using Status = NecReply::Status;

// A stand-in for nec2c: a shell script in a folder of the test's own,
// called as nec2c is (-i DECK -o OUTPUT).
class FakeNec2c {
public:
    explicit FakeNec2c(const std::string& body) {
        char folder[] = "/tmp/dipcalc-fake-nec2c-XXXXXX";
        folder_ = ::mkdtemp(folder);
        path_ = folder_ + "/nec2c";
        std::ofstream(path_) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path_.c_str(), 0700);
    }
    ~FakeNec2c() {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    FakeNec2c(const FakeNec2c&) = delete;
    FakeNec2c& operator=(const FakeNec2c&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

TEST(Nec2cEngine, AnOutputFileLongerThanTheBoundIsRefusedNotCut) {
    const FakeNec2c fake("head -c " + std::to_string(most_nec_output_bytes + 1) + " /dev/zero > \"$4\"");
    Nec2cEngine engine(20000, {}, fake.path());
    const NecReply reply = engine.run("EN\n");
    EXPECT_EQ(reply.status, Status::failed);
    EXPECT_EQ(reply.text, oversized_nec_output_text);
}

// nec2c that has closed its standard output and error but not yet ended is
// waited for without waking more often than the keep-going hook's tick.
TEST(Nec2cEngine, AnEngineThatClosedItsOutputIsAwaitedWithoutSpinning) {
    const FakeNec2c fake("exec >&- 2>&-\nsleep 0.3\necho answer > \"$4\"");
    int asked = 0;
    Nec2cEngine engine(20000, [&] { return ++asked > 0; }, fake.path());
    const auto start = std::chrono::steady_clock::now();
    const NecReply reply = engine.run("EN\n");
    const long long took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(reply.status, Status::ok);
    EXPECT_EQ(reply.text, "answer\n");
    // The hook is asked at most once per 10 ms tick (waits end late, never
    // early), a few more around the start and the end.
    EXPECT_LE(asked, took / 10 + 3) << "in " << took << " ms";
}

}  // namespace
}  // namespace dipcalc
