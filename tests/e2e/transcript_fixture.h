// Expected transcripts (what the program writes when its standard output is
// not a terminal), kept as text files of their lines. A form feed, which the
// program writes for a cleared screen, is shown in the file as "^L".
#pragma once

#include <string>
#include <vector>

namespace dipcalc::e2e {

// The fixture's lines.
std::vector<std::string> load_transcript(const std::string& name);
// The program's output as fixture lines: "\f" shown as "^L", split at "\n".
std::vector<std::string> transcript_lines(const std::string& output);

// Empty when equal; otherwise the first differing line, expected against
// actual, then the whole actual transcript. Only the first `count` lines
// are compared when `count` is given.
std::string compare_transcript(const std::vector<std::string>& expected, const std::string& output,
                               size_t count = 0);

}  // namespace dipcalc::e2e
