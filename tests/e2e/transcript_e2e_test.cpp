// Transcript mode: with standard output not a terminal the program writes
// plain text, a line per row, and reads its entries from a piped input.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dipcalc::e2e
