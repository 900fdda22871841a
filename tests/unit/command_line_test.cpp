#include "terminal/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace dipcalc {
namespace {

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
    };
    for (const auto& row : rows) {
        std::vector<const char*> argv{"dipcalc"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        EXPECT_EQ(read_command_line(static_cast<int>(argv.size()), argv.data()), row.command)
            << (row.args.empty() ? "" : row.args[0]);
    }
}

}  // namespace
}  // namespace dipcalc
