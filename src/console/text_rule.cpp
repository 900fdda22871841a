/*
 * Splits the text of an entry off a typed line and reads the number a text begins with. Neither
 * function keeps state.
 */
#include "console/text_rule.h"

#include <algorithm>

#include "console/number_scanner.h"

namespace dipcalc {

ScannedText scan_text(std::string_view line) {
    const std::size_t start = skip_blanks(line, 0);
    if (start < line.size() && line[start] == '"') {
        const std::size_t close = line.find('"', start + 1);
        if (close == std::string_view::npos) return {std::string(line.substr(start + 1)), line.size()};
        return {std::string(line.substr(start + 1, close - start - 1)), close + 1};
    }
    // Without a comma the rest of the line is taken. `  AB ,5` gives AB with end 5, the comma
    // itself.
    const std::size_t comma = std::min(line.find(',', start), line.size());
    std::size_t last = comma;
    while (last > start && line[last - 1] == ' ') --last;  // spaces only, not tabs
    return {std::string(line.substr(start, last - start)), comma};
}

TextValue text_value(std::string_view text) {
    const ScannedNumber n = scan_number(text, 0);
    return {n.value, n.error};
}

}  // namespace dipcalc
