// The standard streams as a shell may hand them over: closed, or shared
// with the commands that read the input after the program. Each run has a
// deadline; one that does not end in time fails as still running.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "piped_run.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

const char* const typical_pass_input = "50\n10\n0.0641\n7.15\n4\n";

// The program started by a shell command line, the program's path as $0.
PipedRun run_in_shell(const std::string& command, const std::string& input) {
    return run_piped("/bin/sh", {"-c", command, DIPCALC_BINARY}, input);
}

struct ClosedStreams {
    const char* name;
    const char* command;
    const char* input;
    ExitStatus status;
    const char* output_holds;  // "" when nothing need be written
};

DIPCALC_E2E_PRINTS_NAME(ClosedStreams)

// Whatever the program opens must not land on a closed standard descriptor:
// the signal pipe on descriptor 0 would be read as keys for ever.
const ClosedStreams closed_streams[] = {
    {"ClosedInputIsTheEndOfTheInput", "exec \"$0\" <&-", "", ExitStatus::exited(1), "Input past end of file"},
    {"ClosedInputAndOutput", "exec \"$0\" <&- >&-", "", ExitStatus::exited(1), ""},
    {"ClosedOutputIsAWriteError", "exec \"$0\" >&-", typical_pass_input, ExitStatus::exited(1), ""},
    {"ClosedErrorOutputIsNotNeeded", "exec \"$0\" 2>&-", typical_pass_input, ExitStatus::exited(0),
     "PROGRAM COMPLETED"},
};

class ClosedStreamsTest : public ::testing::TestWithParam<ClosedStreams> {};

TEST_P(ClosedStreamsTest, EndsInBoundedTime) {
    const ClosedStreams& c = GetParam();
    const PipedRun run = run_in_shell(c.command, c.input);
    EXPECT_EQ(run.status, c.status) << run.errors;
    EXPECT_NE(run.output.find(c.output_holds), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, ClosedStreamsTest, ::testing::ValuesIn(closed_streams),
                         [](const auto& info) { return std::string(info.param.name); });

// `{ dipcalc; cat; } < input`: the lines the program did not read are the
// next command's, from a file (read ahead, then given back) and from a pipe
// (never read ahead).
struct SharedInput {
    const char* name;
    const char* command;
};

DIPCALC_E2E_PRINTS_NAME(SharedInput)

const SharedInput shared_inputs[] = {
    {"RegularFile", "{ \"$0\" >/dev/null; cat; } < \"$1\""},
    {"Pipe", "cat \"$1\" | { \"$0\" >/dev/null; cat; }"},
    {"RegularFileWithCrLf", "sed 's/$/\\r/' \"$1\" > \"$1.crlf\" && { \"$0\" >/dev/null; cat; } < \"$1.crlf\""},
};

class SharedInputTest : public ::testing::TestWithParam<SharedInput> {};

TEST_P(SharedInputTest, TheRestIsLeftForTheNextReader) {
    char path[] = "/tmp/dipcalc-input-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string input = std::string(typical_pass_input) + "the rest\nof the input\n";
    ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fd);
    const PipedRun run = run_piped("/bin/sh", {"-c", GetParam().command, DIPCALC_BINARY, path}, "");
    std::remove(path);
    std::remove((std::string(path) + ".crlf").c_str());
    EXPECT_EQ(run.status, ExitStatus::exited(0)) << run.errors;
    const bool crlf = std::string(GetParam().name).ends_with("CrLf");
    EXPECT_EQ(run.output, crlf ? "the rest\r\nof the input\r\n" : "the rest\nof the input\n");
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, SharedInputTest, ::testing::ValuesIn(shared_inputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
