// The command line: --help and --version answer on standard output, "--"
// ends the options, any other argument is refused with the usage on
// standard error.
#include <gtest/gtest.h>

#include <regex>

#include "piped_run.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

struct CommandLine {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* output_starts;  // standard output begins with this
    const char* errors_start;   // standard error begins with this
};

DIPCALC_E2E_PRINTS_NAME(CommandLine)

const CommandLine command_lines[] = {
    {"Help", {"--help"}, 0, "dipcalc ", ""},
    {"Version", {"--version"}, 0, "dipcalc ", ""},
    {"UnknownOption", {"--colour"}, 2, "", "usage: dipcalc"},
    {"PlainArgument", {"50"}, 2, "", "usage: dipcalc"},
    {"HelpWithMore", {"--help", "--version"}, 2, "", "usage: dipcalc"},
    {"HelpThenEndOfOptions", {"--help", "--"}, 0, "dipcalc ", ""},
    {"OperandAfterEndOfOptions", {"--", "--help"}, 2, "", "usage: dipcalc"},
    {"EndOfOptionsTwice", {"--", "--"}, 2, "", "usage: dipcalc"},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLine> {};

TEST_P(CommandLineTest, AnswersWithoutStartingTheCalculator) {
    const CommandLine& c = GetParam();
    PipedRun run = run_piped(DIPCALC_BINARY, c.args, "");
    EXPECT_EQ(run.status, ExitStatus::exited(c.status));
    EXPECT_EQ(run.output.rfind(c.output_starts, 0), 0u) << run.output;
    EXPECT_EQ(run.errors.rfind(c.errors_start, 0), 0u) << run.errors;
    if (*c.output_starts == '\0') {
        EXPECT_EQ(run.output, "");
    }
    if (*c.errors_start == '\0') {
        EXPECT_EQ(run.errors, "");
    }
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no escape sequence in a plain answer";
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, CommandLineTest, ::testing::ValuesIn(command_lines),
                         [](const auto& info) { return std::string(info.param.name); });

// As GNU programs print it: the version on the first line, then the
// copyright and the licence.
TEST(CommandLine, VersionNamesTheVersionThenTheLicence) {
    PipedRun run = run_piped(DIPCALC_BINARY, {"--version"}, "");
    std::vector<std::string> lines = lines_of(run.output);
    ASSERT_GE(lines.size(), 3u) << run.output;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("dipcalc [0-9]+(\\.[0-9]+)*"))) << lines[0];
    EXPECT_EQ(lines[1].rfind("Copyright (C) ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("License MIT", 0), 0u) << lines[2];
}

// "--" ends the options, as POSIX utilities take it: with nothing after it
// the calculator runs as without arguments.
TEST(CommandLine, EndOfOptionsAloneStartsTheCalculator) {
    const std::string entries = "50\n10\n0.0641\n7.15\n4\n";
    const PipedRun plain = run_piped(DIPCALC_BINARY, {}, entries);
    const PipedRun ended = run_piped(DIPCALC_BINARY, {"--"}, entries);
    EXPECT_EQ(ended.status, ExitStatus::exited(0));
    EXPECT_EQ(ended.errors, "");
    EXPECT_EQ(ended.output, plain.output);
    EXPECT_NE(ended.output.find("LOADED DIPOLE"), std::string::npos) << ended.output;
}

TEST(CommandLine, HelpOnATerminalLeavesItAsItWas) {
    Launch launch;
    launch.args = {"--help"};
    PtySession session(launch);
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(session.screen_contains("usage: dipcalc"));
    EXPECT_TRUE(terminal_given_back(session));
}

}  // namespace
}  // namespace dipcalc::e2e
