/*
 * Loads expected transcripts and compares them line by line with a program's output, after
 * bringing that output into the same visible form. The result is a text report, empty on a match,
 * that a test can show as it is.
 */
#include "transcript_fixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "piped_run.h"
#include "screen_fixture.h"

namespace dipcalc::e2e {

std::vector<std::string> load_transcript(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read fixture " + fixture_path(name).string());
    std::ostringstream content;
    content << in.rdbuf();
    return lines_of(content.str());
}

std::vector<std::string> transcript_lines(const std::string& output) {
    std::string shown;
    for (char c : output) {
        if (c == '\f') {
            shown += "^L";
        } else {
            shown += c;
        }
    }
    return lines_of(shown);
}

std::string compare_transcript(const std::vector<std::string>& expected, const std::string& output, size_t count) {
    std::vector<std::string> actual = transcript_lines(output);
    size_t wanted = count == 0 ? std::max(expected.size(), actual.size()) : count;
    for (size_t i = 0; i < wanted; ++i) {
        const std::string* e = i < expected.size() ? &expected[i] : nullptr;
        const std::string* a = i < actual.size() ? &actual[i] : nullptr;
        // A line absent on both sides also counts as a difference, so a count beyond both lengths
        // fails.
        if (e && a && *e == *a) continue;
        std::ostringstream report;
        report << "line " << i + 1 << " differs";
        if (e && a) {
            // Stops at the shorter line's end if that line is a prefix: "ab" against "abc" differs
            // from byte 3.
            size_t col = 0;
            while (col < e->size() && col < a->size() && (*e)[col] == (*a)[col]) ++col;
            report << " from byte " << col + 1;
        }
        report << "\n  expected " << (e ? "|" + *e + "|" : "(no line)") << "\n  actual   "
               << (a ? "|" + *a + "|" : "(no line)") << "\n\nThe whole transcript:\n";
        for (const std::string& line : actual) report << line << "\n";
        return report.str();
    }
    return "";
}

}  // namespace dipcalc::e2e
