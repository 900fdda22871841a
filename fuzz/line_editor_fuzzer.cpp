// The line editor under random key streams, from a random start cell: after
// every key the line holds at most 255 bytes, the cursor stays within it, the
// screen shows the line from its start cell (and blanks after it), what came
// before the line is untouched, and the screen cursor is on the editor's
// cursor. The same keys through read_line give the same line and screen, and
// the listener sees the line as accepted with its wraps.
#include <optional>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "fuzz_check.h"
#include "support/screen_recorder.h"
#include "support/scripted_device.h"

using namespace dipcalc;
using fuzz::require;
using testing::ScriptedDevice;

namespace {

constexpr int columns = TextScreen::columns;
constexpr int last_row = TextScreen::scroll_bottom;

// The input: three set-up bytes, then keys. 0xFF starts a new batch (keys in
// one batch are typed ahead of each other), 0xFE a named key (then key and
// modifiers), 0xFD a byte with modifiers (then byte and modifiers); any
// other byte is that byte as a key.
struct Script {
    int start_row = 1;
    int start_column = 1;
    bool groups = true;
    bool labels = false;
    std::vector<std::vector<KeyEvent>> batches;
};

constexpr int named_key_count = static_cast<int>(NamedKey::alt) + 1;

Script read_script(const std::uint8_t* data, std::size_t size) {
    Script s;
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    s.start_row = 1 + next() % last_row;
    s.start_column = 1 + next() % (columns + 1);
    const std::uint8_t flags = next();
    s.groups = (flags & 1) == 0;
    s.labels = (flags & 2) != 0;
    s.batches.emplace_back();
    while (i < size) {
        const std::uint8_t b = next();
        if (b == 0xFF) {
            s.batches.emplace_back();
        } else if (b == 0xFE) {
            const auto key = static_cast<NamedKey>(next() % named_key_count);
            s.batches.back().push_back(KeyEvent::of_key(key, next() & 7));
        } else if (b == 0xFD) {
            const std::uint8_t byte = next();
            s.batches.back().push_back(KeyEvent::of_byte(byte, next() & 7));
        } else {
            s.batches.back().push_back(KeyEvent::of_byte(b));
        }
    }
    return s;
}

// Rows `first` to `last` as one string: cell (r, c) is at (r - first) * 80 + c - 1.
DIPCALC_NOT_FUZZED std::string rows_text(const TextScreen& screen, int first, int last) {
    std::string text(static_cast<std::size_t>((last - first + 1) * columns), ' ');
    char* out = text.data();
    for (int r = first; r <= last; ++r) {
        const dipcalc::Cell* row = &screen.cell(r, 1);  // a row's cells lie side by side
        for (int c = 0; c < columns; ++c) *out++ = static_cast<char>(row[c].ch);
    }
    return text;
}

// The scrolling region, rows 1 to 24.
std::string region_text(const TextScreen& screen) { return rows_text(screen, 1, last_row); }

// A screen with text above the line and a prompt before its start cell.
struct Rig {
    TextScreen screen;
    ScriptedDevice device;
    ErrorSite step_site;
    Console console{screen, device, step_site};
    std::uint64_t scrolls_at_start = 0;
    std::string before_region;  // rows 1 to 24 when the entry began

    explicit Rig(const Script& s) {
        screen.set_color(15, 0);
        screen.clear_screen();
        if (s.labels) screen.toggle_key_labels();
        for (int r = 1; r < s.start_row; ++r) screen.print_line("earlier row " + std::to_string(r));
        for (int c = 1; c < s.start_column; ++c) screen.put_char(static_cast<std::uint8_t>('a' + c % 26));
        device.groups = s.groups;
        scrolls_at_start = screen.scroll_count();
        before_region = region_text(screen);
    }
};

struct Cell {
    int row;
    int column;
};

// Where byte `index` of a line starting at `start` is shown. Right after a
// byte in column 80, at the end of the line, the cursor waits in column 81.
Cell cell_of(Cell start, std::size_t index, std::size_t length) {
    const int linear = start.column - 1 + static_cast<int>(index);
    const int row = start.row + linear / columns;
    if (index == length && linear > 0 && linear % columns == 0) return {row - 1, TextScreen::pending_column};
    return {row, linear % columns + 1};
}

// The start cell counted along the region; the pending column 81 is the
// first cell of the next row.
std::size_t linear_index(Cell start) {
    return static_cast<std::size_t>((start.row - 1) * columns + start.column - 1);
}

std::string where(const LineEditor& e) {
    return "line " + fuzz::escaped(e.line()) + " cursor " + std::to_string(e.cursor());
}

void check_editor(const Rig& rig, const LineEditor& editor, const Script& s,
                  std::optional<std::string> labels[2]) {
    const std::string_view line = editor.line();
    require(line.size() <= LineEditor::max_length, "the line holds at most 255 bytes",
            [&] { return where(editor); });
    require(editor.cursor() <= line.size(), "the cursor stays within the line",
            [&] { return where(editor); });

    const TextScreen& screen = rig.screen;
    const int scrolled = static_cast<int>(screen.scroll_count() - rig.scrolls_at_start);
    const Cell start{s.start_row - scrolled, s.start_column};
    require(cell_of(start, 0, 1).row >= 1, "the line never scrolls off the top",
            [&] { return where(editor); });

    // The scrolling region read as one run of cells, row after row.
    const std::string shown = region_text(screen);
    const std::size_t line_start = linear_index(start);
    require(line_start + line.size() <= shown.size(), "the line stays in the scrolling region",
            [&] { return where(editor); });
    require(
        shown.compare(line_start, line.size(), line) == 0, "the screen shows every byte of the line",
        [&] { return where(editor) + " screen " + fuzz::escaped(shown.substr(line_start, line.size())); });
    require(shown.find_first_not_of(' ', line_start + line.size()) == std::string::npos,
            "blanks cover what is gone after the line", [&] { return where(editor); });
    // Before the line: what was there, moved up by the scrolls.
    const std::size_t moved = static_cast<std::size_t>(scrolled) * columns;
    require(shown.compare(0, line_start, rig.before_region, moved, line_start) == 0,
            "what came before the line is untouched", [&] { return where(editor); });
    const Cell cursor = cell_of(start, editor.cursor(), line.size());
    require(screen.cursor_row() == cursor.row && screen.cursor_column() == cursor.column,
            "the screen cursor is on the editor's cursor", [&] {
                return where(editor) + " screen at " + std::to_string(screen.cursor_row()) + "," +
                       std::to_string(screen.cursor_column());
            });
    // The label row changes only with its own toggle.
    std::optional<std::string>& seen = labels[screen.key_labels_on() ? 1 : 0];
    const std::string row25 = rows_text(screen, TextScreen::label_row, TextScreen::label_row);
    if (!seen) seen = row25;
    require(*seen == row25, "the key-label row is the editor's only business on row 25",
            [&] { return where(editor); });
}

// The listener's view: the line as put_char from the start column would show it.
std::string echoed(const std::string& line, int start_column) {
    std::string text;
    int column = start_column;
    for (const char c : line) {
        if (column == TextScreen::pending_column) {
            text += '\n';
            column = 1;
        }
        text += c;
        ++column;
    }
    return text;
}

struct Outcome {
    std::string line;
    bool finished = false;  // Enter
    bool broke = false;     // Ctrl+C
};

// Hands the keys to the editor batch by batch, as read_line does, checking
// after every key.
Outcome edit_directly(const Script& s, std::string& screen_after) {
    Rig rig(s);
    LineEditor editor(rig.console);
    std::optional<std::string> labels[2];
    Outcome outcome;
    try {
        for (const auto& batch : s.batches) {
            rig.device.batch(batch);
            rig.device.wait_for_input(rig.screen, true);
            while (auto key = rig.device.take_key()) {
                const bool finished = editor.take(*key);
                check_editor(rig, editor, s, labels);
                if (finished) {
                    outcome.finished = true;
                    outcome.line = editor.line();
                    screen_after = rows_text(rig.screen, 1, TextScreen::rows);
                    return outcome;
                }
            }
        }
    } catch (const ProgramEnding& ending) {
        require(ending.kind == EndingKind::break_key, "only Ctrl+C ends the program during these keys");
        require(editor.cursor() == editor.line().size(), "Ctrl+C puts the cursor after the last byte",
                [&] { return where(editor); });
        check_editor(rig, editor, s, labels);
        outcome.broke = true;
    }
    outcome.line = editor.line();
    screen_after = rows_text(rig.screen, 1, TextScreen::rows);
    return outcome;
}

Outcome edit_through_read_line(const Script& s, std::string& screen_after, std::string& heard) {
    Rig rig(s);
    testing::ScreenRecorder recorder;
    rig.screen.set_listener(&recorder);
    for (const auto& batch : s.batches) rig.device.batch(batch);
    Outcome outcome;
    try {
        outcome.line = read_line(rig.console);
        outcome.finished = true;
    } catch (const ProgramEnding& ending) {
        // The script ran out (Input past end of file) or Ctrl+C came.
        outcome.broke = ending.kind == EndingKind::break_key;
        require(outcome.broke || ending.number == ErrorNumber::input_past_end,
                "read_line ends only by Ctrl+C or the end of input");
    }
    // The listener was handed the line as it was when the entry ended.
    heard = recorder.text;
    screen_after = rows_text(rig.screen, 1, TextScreen::rows);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Script s = read_script(data, size);
    std::string direct_screen;
    const Outcome direct = edit_directly(s, direct_screen);

    std::string read_screen;
    std::string heard;
    const Outcome read = edit_through_read_line(s, read_screen, heard);
    const std::string line_heard = [&] {
        std::string t;
        for (char c : heard)
            if (c != '\n') t += c;
        return t;
    }();
    require(echoed(line_heard, s.start_column) == heard, "the listener sees the line with its wraps",
            [&] { return fuzz::escaped(heard); });
    require(read.finished == direct.finished && read.broke == direct.broke,
            "read_line ends the entry where the editor does");
    if (read.finished) {
        require(read.line == direct.line, "read_line hands back the edited line",
                [&] { return fuzz::escaped(read.line) + " against " + fuzz::escaped(direct.line); });
    }
    require(line_heard == direct.line, "the listener is handed the line as it was at the end",
            [&] { return fuzz::escaped(line_heard) + " against " + fuzz::escaped(direct.line); });
    require(read_screen == direct_screen, "read_line draws what the editor draws");
    return 0;
}
