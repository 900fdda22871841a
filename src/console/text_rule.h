// The text rule of a text entry: a quoted text, or everything up to the
// first comma without its trailing spaces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dipcalc {

struct ScannedText {
    std::string text;
    std::size_t end = 0;  // position after the text (and its closing quote)
};

ScannedText scan_text(std::string_view line);

}  // namespace dipcalc
