/*
 * Checks how the bytes of redirected input become keys, fed one at a time: LF, CR or CR LF gives
 * one Enter, and a last line without a line end gets its Enter when the input ends. The beep test
 * checks that one beep is allowed for each line.
 */
#include "terminal/keys/redirected_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace dipcalc {
namespace {

// The keys as text again: Enter as '|', so a row reads as its lines.
std::string keys_of(std::string_view input, bool ended) {
    RedirectedLines lines;
    std::string shown;
    const auto show = [&](std::optional<KeyEvent> k) {
        // A byte may give no key, as the LF of a CR LF does, because the CR before it was already
        // the Enter. In "1\r\r\n" the first CR ends one line and the CR LF the next, hence "1||".
        if (k) shown += k->byte == 13 ? '|' : static_cast<char>(k->byte);
    };
    for (const char byte : input) show(lines.take(byte));
    if (ended) show(lines.end());
    return shown;
}

TEST(RedirectedLines, LineEnds) {
    const struct {
        const char* name;
        std::string_view input;
        bool ended;
        const char* keys;
    } rows[] = {
        {"LF", "50\n10\n", true, "50|10|"},
        {"CR LF", "50\r\n10\r\n", true, "50|10|"},
        {"CR alone", "50\r10\r", true, "50|10|"},
        {"a last line without a line end", "50\n10", true, "50|10|"},
        {"that line not yet ended while more may come", "50\n10", false, "50|10"},
        {"an empty line is an Enter", "\n\n", true, "||"},
        {"CR CR LF is two lines", "1\r\r\n", true, "1||"},
        {"LF CR is two lines", "1\n\r", true, "1||"},
        {"nothing at all", "", true, ""},
        {"control bytes are keys", std::string_view("\x03\t", 2), true, "\x03\t|"},
    };
    for (const auto& row : rows) EXPECT_EQ(keys_of(row.input, row.ended), row.keys) << row.name;
}

TEST(RedirectedLines, OneBeepPerLine) {
    RedirectedLines lines;
    EXPECT_TRUE(lines.first_beep_of_line());
    EXPECT_FALSE(lines.first_beep_of_line());
    lines.take('\n');
    EXPECT_TRUE(lines.first_beep_of_line());
}

}  // namespace
}  // namespace dipcalc
