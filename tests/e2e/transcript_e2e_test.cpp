// Transcript mode: with standard output not a terminal the program writes
// plain text, a line per row, and reads its entries from a piped input.
#include <gtest/gtest.h>

#include <regex>

#include "piped_run.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

const char* const typical_pass_input = "50\n10\n0.0641\n7.15\n4\n";

TEST(Transcript, StartsWithTheDipoleBanner) {
    PipedRun run = run_piped(DIPCALC_BINARY, {}, typical_pass_input);
    EXPECT_TRUE(transcript_matches(load_transcript("typical_pass.transcript"), run.output, 9));
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no escape sequence in a transcript";
}

struct ScriptedPass {
    const char* name;
    const char* input;
    const char* transcript;
};

DIPCALC_E2E_PRINTS_NAME(ScriptedPass)

const ScriptedPass scripted_passes[] = {
    {"TypicalPass", typical_pass_input, "typical_pass.transcript"},
    {"CoilDesign", "50\n10\n0.0641\n7.15\n2\n64.1\n2\n20\n4\n", "coil_pass.transcript"},
    {"CarriageReturnLineEnds", "50\r\n10\r\n0.0641\r\n7.15\r\n4\r\n", "typical_pass.transcript"},
    // An editor that leaves no line end after the last line is common.
    {"LastLineWithoutLineEnd", "50\n10\n0.0641\n7.15\n4", "typical_pass.transcript"},
};

class ScriptedPassTest : public ::testing::TestWithParam<ScriptedPass> {};

// printf '50\n10\n0.0641\n7.15\n4\n' | dipcalc > out.txt
TEST_P(ScriptedPassTest, WritesTheTranscript) {
    const ScriptedPass& c = GetParam();
    PipedRun run = run_piped(DIPCALC_BINARY, {}, c.input);
    EXPECT_TRUE(transcript_matches(load_transcript(c.transcript), run.output));
    EXPECT_EQ(run.status, ExitStatus::exited(0));
    EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, ScriptedPassTest, ::testing::ValuesIn(scripted_passes),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a terminal an error ends the program with its report as the last
// line and no key wait.
struct ScriptedError {
    const char* name;
    const char* input;
    const char* message;
};

DIPCALC_E2E_PRINTS_NAME(ScriptedError)

const ScriptedError scripted_errors[] = {
    {"EndOfInput", "50\n10\n", "Input past end of file"},
    {"EndOfInputAfterALastLineWithoutLineEnd", "50\n10", "Input past end of file"},
    {"NoInputAtAll", "", "Input past end of file"},
    {"MenuAnswerOverflows", "50\n10\n0.0641\n7.15\n40000\n", "Overflow"},
    {"MenuAnswerOutOfRange", "50\n10\n0.0641\n7.15\n-1\n", "Illegal function call"},
};

class ScriptedErrorTest : public ::testing::TestWithParam<ScriptedError> {};

TEST_P(ScriptedErrorTest, ReportIsTheLastLine) {
    const ScriptedError& c = GetParam();
    PipedRun run = run_piped(DIPCALC_BINARY, {}, c.input);
    EXPECT_EQ(run.status, ExitStatus::exited(1));
    std::vector<std::string> lines = transcript_lines(run.output);
    ASSERT_FALSE(lines.empty());
    const std::regex report(std::string(c.message) +
                            " in line No line number in module DIPCALC  at address [0-9A-F]{4}:[0-9A-F]{4}");
    EXPECT_TRUE(std::regex_match(lines.back(), report)) << run.output;
    EXPECT_EQ(run.output.find("Hit any key"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, ScriptedErrorTest, ::testing::ValuesIn(scripted_errors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
