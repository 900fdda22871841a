#include "console/line_input.h"

#include "console/line_editor.h"
#include "console/number_scanner.h"
#include "console/numeric.h"
#include "console/text_rule.h"

namespace dipcalc {

namespace {

// The prompt goes out byte by byte: unlike print_text it never starts a new
// row when it does not fit.
void show_prompt(TextScreen& screen, std::string_view prompt) {
    for (char c : prompt) screen.put_char(static_cast<std::uint8_t>(c));
    screen.put_char('?');
    screen.put_char(' ');
}

bool only_blanks_from(std::string_view line, std::size_t position) {
    return skip_blanks(line, position) == line.size();
}

// The typed line, shown after the prompt and ended with a line end.
std::string read_entry_line(Console& console, std::string_view prompt) {
    show_prompt(console.screen, prompt);
    std::string line = read_line(console);
    console.screen.end_line();
    return line;
}

}  // namespace

void refuse_entry(TextScreen& screen, ErrorNumber error) {
    if (error != ErrorNumber::none) {
        screen.end_line();
        screen.print_text(error_message(error));
    }
    screen.end_line();
    screen.print_text("Redo from start");
    screen.end_line();
}

float input_number(Console& console, std::string_view prompt) {
    for (;;) {
        const std::string line = read_entry_line(console, prompt);
        const ScannedNumber n = scan_number(line, 0);
        ErrorNumber error = n.error;
        SingleResult stored{};
        if (error == ErrorNumber::none) {
            stored = single_from_double(n.value);
            error = stored.error;
        }
        if (error == ErrorNumber::none && only_blanks_from(line, n.end)) return stored.value;
        refuse_entry(console.screen, error);
    }
}

std::string input_text(Console& console, std::string_view prompt) {
    for (;;) {
        const std::string line = read_entry_line(console, prompt);
        ScannedText t = scan_text(line);
        if (only_blanks_from(line, t.end)) return std::move(t.text);
        refuse_entry(console.screen, ErrorNumber::none);
    }
}

}  // namespace dipcalc
