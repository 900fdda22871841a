/*
 * Feeds the check command canned engine replies and records what it hands to the host. The first
 * test drives run_check_command and looks at the exit status and the text for standard error; the
 * second starts from ready-made results and drives write_check_results alone. Both are tables, and
 * the name field tells which row failed.
 */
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
    // Only the control byte itself turns into a question mark: ESC [2J comes out as ?[2J, the rest
    // being printable. Either reply ends in exactly one newline, whether the engine sent one or
    // not. The second literal is split after \x9b because a hex escape would take the 1 that
    // follows as another digit.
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
    // Entries that get as far as the engine, so the failure comes from its reply and not from the
    // arguments.
    args.A = 50, args.B = 10, args.D = 0.0641, args.F = 7.15;
    for (const auto& row : rows) {
        OneReply engine(row.reply);
        const CheckCommandResult result = run_check_command(args, engine);
        EXPECT_EQ(result.status, 1) << row.name;
        EXPECT_EQ(result.err, row.says) << row.name;
    }
}

// A host's writes, each failing with the reason given, or written.
class RecordedResults final : public CheckOutput {
public:
    // An empty reason means that the write succeeds, which is also how write_file and write_out
    // report success to their caller.
    RecordedResults(std::string file_fails, std::string out_fails)
        : file_fails_(std::move(file_fails)), out_fails_(std::move(out_fails)) {}
    std::string write_file(const std::string& path, const std::string&) override {
        // Only a write that succeeds is recorded, with a blank after the path, so "plot.svg "
        // means written once and an empty string means not at all.
        if (file_fails_.empty()) files += path + " ";
        return file_fails_;
    }
    std::string write_out(const std::string& text) override {
        if (out_fails_.empty()) out += text;
        return out_fails_;
    }
    void write_err(const std::string& text) override { err += text; }
    std::string files, out, err;

private:
    std::string file_fails_, out_fails_;
};

// Each result reaches the host however the others fare, and a write that
// fails says why, in the same words in every host.
TEST(CheckCommand, ResultsAreWrittenWhateverFailsAndSayWhy) {
    const struct {
        const char* name;
        // A null pointer stands for no plot file asked for: args.svg_file is then left unset.
        const char* svg_file;
        CheckCommandResult result;
        const char* file_fails;
        const char* out_fails;
        // A failed write turns the 0 of a good check into 1, while the 1 of a failed check is
        // passed on although nothing went wrong in writing.
        int status;
        const char* files;
        const char* out;
        const char* err;
    } rows[] = {
        {"all written", "plot.svg", {0, "report\n", "", "<svg/>"}, "", "", 0, "plot.svg ", "report\n", ""},
        {"the plot fails", "plot.svg", {0, "report\n", "", "<svg/>"}, "No space left on device", "", 1, "",
         "report\n", "dipcalc: cannot write plot.svg: No space left on device\n"},
        {"the report fails", nullptr, {0, "report\n", "", {}}, "", "Broken pipe", 1, "", "",
         "dipcalc: write error: Broken pipe\n"},
        {"both fail", "plot.svg", {0, "report\n", "", "<svg/>"}, "Permission denied", "Broken pipe", 1, "", "",
         "dipcalc: cannot write plot.svg: Permission denied\ndipcalc: write error: Broken pipe\n"},
        {"a path with an escape", "\x1b[2Jplot.svg", {0, "report\n", "", "<svg/>"}, "Permission denied", "", 1,
         "", "report\n", "dipcalc: cannot write ?[2Jplot.svg: Permission denied\n"},
        {"no check, no plot", "plot.svg", {1, "", "dipcalc: nec2c failed\n", {}}, "", "", 1, "", "",
         "dipcalc: nec2c failed\n"},
    };
    for (const auto& row : rows) {
        CheckArguments args;
        if (row.svg_file) args.svg_file = row.svg_file;
        RecordedResults output(row.file_fails, row.out_fails);
        EXPECT_EQ(write_check_results(args, row.result, output), row.status) << row.name;
        EXPECT_EQ(output.files, row.files) << row.name;
        EXPECT_EQ(output.out, row.out) << row.name;
        EXPECT_EQ(output.err, row.err) << row.name;
    }
}

}  // namespace
}  // namespace dipcalc
