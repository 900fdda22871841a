/*
 * Tests for a terminal first, so TERM plays no part for a file or pipe, then matches TERM
 * case-sensitively against a fixed list of names.
 */
#include "terminal/output_mode.h"

#include <string_view>

namespace dipcalc {

namespace {

constexpr std::string_view without_cursor_addressing[] = {
    "dumb", "unknown", "dialup", "network", "lpr", "printer", "glasstty",
};

}  // namespace

bool addresses_cursor(const char* term) {
    if (term == nullptr) return false;
    const std::string_view name(term);
    // The hyphen counts: "dumb-x" stops here, "dumb" is left to the list, and "dumbo" passes.
    if (name.empty() || name.starts_with("dumb-")) return false;
    for (const std::string_view plain : without_cursor_addressing) {
        if (name == plain) return false;
    }
    return true;
}

OutputMode output_mode(bool output_is_terminal, const char* term) {
    if (!output_is_terminal) return OutputMode::transcript;
    return addresses_cursor(term) ? OutputMode::drawn : OutputMode::plain_terminal;
}

}  // namespace dipcalc
