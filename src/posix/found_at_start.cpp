/*
 * Decides how the screen reaches standard output from the descriptor's kind, TERM and the terminal
 * database. find_at_start gathers these facts and passes them to output_mode, which consults
 * addresses_cursor before the database entry.
 */
#include "posix/found_at_start.h"

#include <cstdlib>
#include <string_view>

#include "posix/locale_character_set.h"
#include "posix/terminfo.h"

namespace dipcalc {

namespace {

constexpr std::string_view without_cursor_addressing[] = {
    "dumb", "unknown", "dialup", "network", "lpr", "printer", "glasstty",
};

}  // namespace

bool addresses_cursor(const char* term) {
    // Must come first: building a string_view from a null pointer is undefined.
    if (term == nullptr) return false;
    const std::string_view name(term);
    if (name.empty() || name.starts_with("dumb-")) return false;
    for (const std::string_view dumb : without_cursor_addressing) {
        if (name == dumb) return false;
    }
    return true;
}

OutputMode output_mode(bool output_is_terminal, const char* term, const TerminalCapabilities& caps) {
    if (!output_is_terminal) return OutputMode::transcript;
    if (!addresses_cursor(term)) {
        const std::string_view name = term ? term : "";
        const bool always_dumb = name.empty() || name == "dumb" || name.starts_with("dumb-");
        // "lpr" is dumb here only while undescribed; with an entry, that entry's cursor flag
        // decides below. "dumb" returns here even when described.
        if (always_dumb || !caps.described) return OutputMode::dumb_terminal;
    }
    if (!caps.described) return OutputMode::drawn;
    return caps.addresses_cursor ? OutputMode::drawn : OutputMode::dumb_terminal;
}

FoundAtStart find_at_start(SystemCalls& sys) {
    const bool output_is_terminal = sys.is_terminal(standard_output);
    const char* term = std::getenv("TERM");
    // Default capabilities suffice without a terminal, since output_mode then returns transcript
    // before reading them.
    const TerminalCapabilities caps = output_is_terminal ? read_terminfo(term) : TerminalCapabilities{};
    return {sys.is_terminal(standard_input), output_is_terminal, output_mode(output_is_terminal, term, caps), caps,
            locale_character_set()};
}

}  // namespace dipcalc
