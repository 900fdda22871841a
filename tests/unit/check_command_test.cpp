#include "terminal/check_command.h"

#include <gtest/gtest.h>

namespace dipcalc {
namespace {

// An engine that gives one reply to every run.
class OneReply final : public NecEngine {
public:
    explicit OneReply(NecReply reply) : reply_(std::move(reply)) {}
    NecReply run(std::string_view) override { return reply_; }

private:
    NecReply reply_;
};

// What the engine says goes to standard error as words only: its control
// bytes (a stand-in's escape sequences, a BEL) never reach the terminal.
TEST(CheckCommand, EngineWordsReachStandardErrorPlain) {
    const struct {
        const char* name;
        NecReply reply;
        const char* says;
    } rows[] = {
        {"its error output", {NecReply::Status::failed, "nec2c: \x1b]0;title\x07 out of \x1b[2Jmemory"},
         "dipcalc: nec2c: ?]0;title? out of ?[2Jmemory\n"},
        {"an output file that is not nec2c's", {NecReply::Status::ok, "\x1b[2J\x9b" "1m junk\n"},
         "dipcalc: nec2c: ?[2J?1m junk\n"},
    };
    CheckArguments args;
    args.A = 50, args.B = 10, args.D = 0.0641, args.F = 7.15;
    for (const auto& row : rows) {
        OneReply engine(row.reply);
        const CheckCommandResult result = run_check_command(args, engine);
        EXPECT_EQ(result.status, 1) << row.name;
        EXPECT_EQ(result.err, row.says) << row.name;
    }
}

}  // namespace
}  // namespace dipcalc
