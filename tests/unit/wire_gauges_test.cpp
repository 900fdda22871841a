#include "calculator/wire_gauges.h"

#include <gtest/gtest.h>

#include <string>

namespace dipcalc {
namespace {

// The wire table as it is printed in the data sheet the table comes from:
// each row holds gauge n and gauge n + 16.
struct SheetRow {
    int left_gauge;
    const char* left_bare;
    const char* left_coated;  // "-": none listed
    int right_gauge;
    const char* right_bare;
    const char* right_coated;
};

const SheetRow sheet[] = {
    {1, "289.3", "-", 17, "45.3", "47.2"},
    {2, "257.6", "-", 18, "40.3", "42.4"},
    {3, "229.4", "-", 19, "35.9", "37.9"},
    {4, "204.3", "-", 20, "32.0", "34.0"},
    {5, "181.9", "-", 21, "28.5", "30.2"},
    {6, "162.0", "-", 22, "25.3", "27.0"},
    {7, "144.3", "-", 23, "22.6", "24.2"},
    {8, "128.5", "131.6", 24, "20.1", "21.6"},
    {9, "114.4", "116.3", 25, "17.9", "19.3"},
    {10, "101.9", "104.2", 26, "15.9", "17.2"},
    {11, "90.7", "93.5", 27, "14.2", "15.4"},
    {12, "80.8", "83.3", 28, "12.6", "13.8"},
    {13, "72.0", "74.1", 29, "11.3", "12.2"},
    {14, "64.1", "66.7", 30, "10.0", "11.0"},
    {15, "57.1", "59.5", 31, "8.9", "9.9"},
    {16, "50.8", "52.9", 32, "8.0", "8.8"},
};

std::string line_for_row(int n) {
    return wire_table_line(wire_gauges[static_cast<std::size_t>(n - 1)],
                           wire_gauges[static_cast<std::size_t>(n + 15)]);
}

// The text of columns first to last, counted from 1, without its blanks.
std::string field(const std::string& line, int first, int last) {
    std::string s = line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    const auto begin = s.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

// The last column of a right-aligned field holds a character.
bool ends_at(const std::string& line, int last) { return line[static_cast<std::size_t>(last - 1)] != ' '; }

TEST(WireTableLine, FirstAndLastLinesAsShown) {
    EXPECT_EQ(line_for_row(1),
              "      1        289.3         -         \xB3        17         45.3         47.2    ");
    EXPECT_EQ(line_for_row(16),
              "     16         50.8         52.9      \xB3        32          8.0          8.8    ");
}

TEST(WireTableLine, EveryLineHoldsItsGaugesInTheirColumns) {
    for (const SheetRow& row : sheet) {
        SCOPED_TRACE("gauges " + std::to_string(row.left_gauge) + " and " + std::to_string(row.right_gauge));
        const std::string line = line_for_row(row.left_gauge);
        ASSERT_EQ(line.size(), 80u);
        EXPECT_EQ(field(line, 1, 7), std::to_string(row.left_gauge));
        EXPECT_EQ(field(line, 8, 20), row.left_bare);
        EXPECT_EQ(field(line, 21, 33), row.left_coated);
        EXPECT_EQ(field(line, 34, 39), "");
        EXPECT_EQ(line[39], '\xB3');
        EXPECT_EQ(field(line, 41, 50), std::to_string(row.right_gauge));
        EXPECT_EQ(field(line, 51, 63), row.right_bare);
        EXPECT_EQ(field(line, 64, 76), row.right_coated);
        EXPECT_EQ(field(line, 77, 80), "");
        EXPECT_TRUE(ends_at(line, 7) && ends_at(line, 20) && ends_at(line, 50) && ends_at(line, 63) &&
                    ends_at(line, 76));
        // A gauge without a coated size shows its dash in column 30.
        EXPECT_TRUE(ends_at(line, std::string(row.left_coated) == "-" ? 30 : 33));
    }
}

}  // namespace
}  // namespace dipcalc
