/*
 * Feeds rows of argument words to read_command_line and read_check_arguments and compares what
 * comes back with the row. The first sorts a whole command line into a Command; the second reads
 * the words after "check" into numbers and options, or gives nothing when it refuses them. Each
 * row is set behind its fixed leading words, which argc counts too; no null pointer closes the
 * list.
 */
#include "terminal/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace dipcalc {
namespace {

// Two options together are refused even when each is valid alone, and so is any word after "--".
// "check" is accepted here with or without arguments.
TEST(CommandLine, Table) {
    const struct {
        std::vector<const char*> args;
        Command command;
    } rows[] = {
        {{}, Command::run},
        {{"--"}, Command::run},
        {{"--help"}, Command::help},
        {{"--help", "--"}, Command::help},
        {{"--", "--help"}, Command::usage_error},  // an operand after --
        {{"--version"}, Command::version},
        {{"--help", "--version"}, Command::usage_error},
        {{"-h"}, Command::usage_error},
        {{"entries.txt"}, Command::usage_error},
        {{"--check"}, Command::run_with_check},
        {{"--check", "--"}, Command::run_with_check},
        {{"--check", "--help"}, Command::usage_error},
        {{"check"}, Command::check},  // its arguments are read by read_check_arguments
        {{"check", "50", "10", "0.0641", "7.15"}, Command::check},
        {{"--", "check"}, Command::usage_error},
    };
    for (const auto& row : rows) {
        std::vector<const char*> argv{"dipcalc"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        // The message shows the first word alone; an empty row has no args[0], hence the test for
        // empty.
        EXPECT_EQ(read_command_line(static_cast<int>(argv.size()), argv.data()), row.command)
            << (row.args.empty() ? "" : row.args[0]);
    }
}

// Options may stand before or after the four numbers, and a negative number is read as one whether
// or not "--" precedes it. One bad word, such as "7.15x", refuses the whole list.
TEST(CommandLine, CheckArguments) {
    const struct {
        std::vector<const char*> args;  // after "dipcalc check"
        std::optional<CheckArguments> read;
    } rows[] = {
        {{"50", "10", "0.0641", "7.15"}, CheckArguments{50, 10, 0.0641, 7.15, false, {}, {}}},
        {{"--json", "50", "10", "0.0641", "7.15"}, CheckArguments{50, 10, 0.0641, 7.15, true, {}, {}}},
        {{"50", "10", "0.0641", "7.15", "--svg", "plot.svg", "--height", "30"},
         CheckArguments{50, 10, 0.0641, 7.15, false, "plot.svg", 30.0}},
        {{"50", "0", "1e-1", "14.2", "--json"}, CheckArguments{50, 0, 0.1, 14.2, true, {}, {}}},
        {{"--", "-50", "10", "0.0641", "7.15"}, CheckArguments{-50, 10, 0.0641, 7.15, false, {}, {}}},
        {{"50", "-10", "0.0641", "7.15"}, CheckArguments{50, -10, 0.0641, 7.15, false, {}, {}}},
        {{}, std::nullopt},
        {{"50", "10", "0.0641"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "3"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15x"}, std::nullopt},
        {{"50", "10", "", "7.15"}, std::nullopt},
        {{"50", "10", "nan", "7.15"}, std::nullopt},
        {{"50", "10", "inf", "7.15"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "--svg"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "--height"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "--height", "high"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "--jsn"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "--sv", "plot.svg"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "--svgx", "plot.svg"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "--heightx", "30"}, std::nullopt},
        {{"50", "10", "0.0641", "7.15", "--s", "30"}, std::nullopt},
    };
    for (const auto& row : rows) {
        std::vector<const char*> argv{"dipcalc", "check"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        const auto read = read_check_arguments(static_cast<int>(argv.size()), argv.data());
        std::string args;
        for (const char* arg : row.args) args += std::string(arg) + " ";
        // A mismatch must leave the test here, because the comparisons below dereference both
        // optionals.
        ASSERT_EQ(read.has_value(), row.read.has_value()) << args;
        if (!read) continue;
        // The numbers are compared without a tolerance, so "1e-1" has to read as exactly the value
        // of the literal 0.1.
        EXPECT_EQ(read->A, row.read->A) << args;
        EXPECT_EQ(read->B, row.read->B) << args;
        EXPECT_EQ(read->D, row.read->D) << args;
        EXPECT_EQ(read->F, row.read->F) << args;
        EXPECT_EQ(read->json, row.read->json) << args;
        EXPECT_EQ(read->svg_file, row.read->svg_file) << args;
        EXPECT_EQ(read->height_ft, row.read->height_ft) << args;
    }
}

}  // namespace
}  // namespace dipcalc
