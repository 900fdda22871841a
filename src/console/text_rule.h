// The text rule of a text entry: a quoted text, or everything up to the
// first comma without its trailing spaces; and the number a text starts with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/endings.h"

namespace dipcalc {

struct ScannedText {
    std::string text;
    std::size_t end = 0;  // position after the text (and its closing quote)
};

ScannedText scan_text(std::string_view line);

// The number at the start of a text (0 when there is none), whatever follows
// it. "Overflow" and "Type mismatch" come back as values: the caller decides.
struct TextValue {
    double value = 0;
    ErrorNumber error = ErrorNumber::none;
};
TextValue text_value(std::string_view text);

}  // namespace dipcalc
