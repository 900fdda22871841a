// The text rule on arbitrary lines: the text is a piece of the line, a quoted
// text holds no quote, an unquoted one stops at the first comma without its
// trailing spaces, and the end position says where the rule stopped.
#include <string>

#include "console/number_scanner.h"
#include "console/text_rule.h"
#include "fuzz_check.h"

using namespace dipcalc;
using fuzz::escaped;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line = fuzz::as_text(data, size);
    const ScannedText t = scan_text(line);
    const std::size_t start = skip_blanks(line, 0);
    require(t.end >= start && t.end <= line.size(), "the text ends inside the line", escaped(line));

    if (start < line.size() && line[start] == '"') {
        require(line.substr(start + 1, t.text.size()) == t.text, "a quoted text is what follows the quote",
                escaped(line));
        require(t.text.find('"') == std::string::npos, "a quoted text holds no quote", escaped(line));
        const bool closed = start + 1 + t.text.size() < line.size();
        require(t.end == (closed ? start + t.text.size() + 2 : line.size()),
                "a quoted text ends after its closing quote or at the end of the line", escaped(line));
    } else {
        require(line.substr(start, t.text.size()) == t.text, "an unquoted text starts after the blanks",
                escaped(line));
        require(t.text.find(',') == std::string::npos, "an unquoted text holds no comma", escaped(line));
        require(t.text.empty() || t.text.back() != ' ', "an unquoted text loses its trailing spaces",
                escaped(line));
        require(t.end == line.size() || line[t.end] == ',', "an unquoted text ends at a comma or the end",
                escaped(line));
        const std::string_view dropped = line.substr(start + t.text.size(), t.end - start - t.text.size());
        require(dropped.find_first_not_of(' ') == std::string_view::npos,
                "only spaces are dropped before the comma", escaped(line));
    }
    return 0;
}
