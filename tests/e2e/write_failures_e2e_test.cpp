// Standard output that cannot be written: the help, the version, the check's
// report and the transcript end with a message on standard error and exit
// status 1, whether the output is a full device, a file past its size limit
// or a closed descriptor (a script must not take a truncated answer for the
// answer).
#include <gtest/gtest.h>

#include "piped_run.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

struct FailedOutput {
    const char* name;
    const char* command;  // run by sh with the program as $0
    const char* input;
    const char* message;  // standard error contains this
};

DIPCALC_E2E_PRINTS_NAME(FailedOutput)

const char* const report = "Device I/O error in line No line number in module DIPCALC  at address ";

const FailedOutput failed_outputs[] = {
    {"HelpToAFullDevice", "exec \"$0\" --help >/dev/full", "", "dipcalc: write error: "},
    {"HelpToAClosedOutput", "exec \"$0\" --help >&-", "", "dipcalc: write error: "},
    {"VersionToAFullDevice", "exec \"$0\" --version >/dev/full", "", "dipcalc: write error: "},
    {"VersionToAClosedOutput", "exec \"$0\" --version >&-", "", "dipcalc: write error: "},
    {"TranscriptToAFullDevice", "exec \"$0\" >/dev/full", "50\n10\n0.0641\n7.15\n4\n", report},
    {"TranscriptToAClosedOutput", "exec \"$0\" >&-", "50\n10\n0.0641\n7.15\n4\n", report},
    // Past the file-size limit a write fails (SIGXFSZ would kill the program).
    {"HelpPastTheFileSizeLimit",
     "f=$(mktemp) && (ulimit -f 0 && exec \"$0\" --help > \"$f\"); s=$?; rm -f \"$f\"; exit $s", "",
     "dipcalc: write error: "},
    {"VersionPastTheFileSizeLimit",
     "f=$(mktemp) && (ulimit -f 0 && exec \"$0\" --version > \"$f\"); s=$?; rm -f \"$f\"; exit $s", "",
     "dipcalc: write error: "},
    // A report of the check appended to a log already past the limit (the
    // limit leaves nec2c room for its own files).
    {"CheckAppendedPastTheFileSizeLimit",
     "f=$(mktemp) && head -c 4194304 /dev/zero > \"$f\" && (ulimit -f 2048 && exec \"$0\" check 50 10 0.0641 7.15 "
     ">> \"$f\"); s=$?; rm -f \"$f\"; exit $s",
     "", "dipcalc: write error: "},
    {"TranscriptPastTheFileSizeLimit",
     "f=$(mktemp) && (ulimit -f 1 && exec \"$0\" > \"$f\"); s=$?; rm -f \"$f\"; exit $s",
     "50\n10\n0.0641\n7.15\n4\n", report},
};

class FailedOutputTest : public ::testing::TestWithParam<FailedOutput> {};

TEST_P(FailedOutputTest, SaysSoOnStandardErrorAndFails) {
    const FailedOutput& c = GetParam();
    PipedRun run = run_piped("/bin/sh", {"-c", c.command, DIPCALC_BINARY}, c.input);
    EXPECT_EQ(run.status, ExitStatus::exited(1));
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, FailedOutputTest, ::testing::ValuesIn(failed_outputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
