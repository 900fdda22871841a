/*
 * Checks both results of read_nec_output: a list with one input impedance for each run, or an
 * UnreadableOutput whose why tells the reason. Whole outputs come from fixture files, short faulty
 * ones stand in the table itself. Each test asserts which alternative the variant holds before
 * std::get, which would throw on the other.
 */
#include "fullwave/nec_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/screen_fixture.h"

namespace dipcalc {
namespace {

// A fixture that cannot be opened gives an empty string, not an error; the row that names it then
// fails its own checks. Binary mode keeps the line ends as they are in the file.
std::string nec2c_fixture(const std::string& name) {
    std::ifstream in(testing::fixture_path("nec2c/" + name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Real nec2c 1.3 output: the input impedance of each run, in order.
TEST(NecOutput, ReadsEachRunsInputImpedance) {
    // An impedance is written as its real and imaginary part in ohms, so {7.15, {45.096, -17.484}}
    // is 45.096 - j17.484 ohms at 7.15 MHz.
    const struct {
        const char* fixture;
        std::vector<InputImpedance> runs;
    } rows[] = {
        {"typical_41_segments.out", {{7.15, {45.096, -17.484}}}},
        {"two_frequencies.out", {{7.1, {44.143, -30.479}}, {7.2, {46.067, -4.5061}}}},
        // The coils changed at 7.15 MHz, then the frequency: three runs under two frequency lines.
        {"loads_changed.out", {{7.15, {45.096, -17.484}}, {7.15, {43.837, -55.198}}, {7.2, {44.765, -42.604}}}},
    };
    for (const auto& row : rows) {
        const auto read = read_nec_output(nec2c_fixture(row.fixture));
        ASSERT_TRUE(std::holds_alternative<std::vector<InputImpedance>>(read)) << row.fixture;
        const auto& runs = std::get<std::vector<InputImpedance>>(read);
        // The sizes must agree before the loop, which indexes row.runs by the number of runs read.
        ASSERT_EQ(runs.size(), row.runs.size()) << row.fixture;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_DOUBLE_EQ(runs[i].frequency_MHz, row.runs[i].frequency_MHz) << row.fixture << " run " << i;
            EXPECT_DOUBLE_EQ(runs[i].ohm.real(), row.runs[i].ohm.real()) << row.fixture << " run " << i;
            EXPECT_DOUBLE_EQ(runs[i].ohm.imag(), row.runs[i].ohm.imag()) << row.fixture << " run " << i;
        }
    }
}

// Output without the table: nec2c's own last words, or what is wrong.
TEST(NecOutput, SaysWhyThereIsNoImpedance) {
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } rows[] = {
        {"a tag the deck lacks", nec2c_fixture("no_such_tag.out"), "nec2c: NO SEGMENT HAS AN ITAG OF 9"},
        {"a faulty card", nec2c_fixture("faulty_card.out"), "nec2c: FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION"},
        {"cut after the table's heading", nec2c_fixture("cut_short.out"), "nec2c's input table is not as expected"},
        {"nothing", "", "nec2c wrote nothing"},
        {"blank lines", "\n  \r\n", "nec2c wrote nothing"},
        {"something else", "Segmentation fault\n", "nec2c: Segmentation fault"},
        {"a frequency that is no number",
         "       FREQUENCY : X.1500E+00 MHz\n", "nec2c's output has a frequency that is not a number"},
    };
    for (const auto& row : rows) {
        const auto read = read_nec_output(row.text);
        ASSERT_TRUE(std::holds_alternative<UnreadableOutput>(read)) << row.name;
        // The whole text is compared, so a change of wording in the reader needs the same change
        // in the table.
        EXPECT_EQ(std::get<UnreadableOutput>(read).why, row.why) << row.name;
    }
}

}  // namespace
}  // namespace dipcalc
