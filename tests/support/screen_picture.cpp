/*
 * Writes a TextScreen as two strings, text and colours, and builds the same two strings from a
 * list of printed lines. Both ways end in picture(), so an expected and an actual screen can be
 * compared with ==. The trimming of blanks and the run form must therefore stay alike on both
 * sides.
 */
#include "support/screen_picture.h"

#include "support/scripted_device.h"

namespace dipcalc::testing {

namespace {

// Bits 4 to 6 choose the letter and bit 7 is ignored. 0x4F gives 'r', 0x47 gives 'R'.
char colour_letter(std::uint8_t attr) {
    static constexpr char letters[] = "kbgcrmyw";
    const char letter = letters[(attr >> 4) & 0x07];
    const bool bright_white = (attr & 0x0F) == 15;
    return bright_white ? letter : static_cast<char>(letter - 'a' + 'A');
}

std::string row_colours(const TextScreen& screen, int row) {
    std::string runs;
    int column = 1;
    while (column <= TextScreen::columns) {
        const char letter = colour_letter(screen.cell(row, column).attr);
        int length = 0;
        // The first pass always matches, so every run has at least one cell and the outer loop
        // moves on. The column test must precede the cell read.
        while (column <= TextScreen::columns && colour_letter(screen.cell(row, column).attr) == letter) {
            ++length;
            ++column;
        }
        if (!runs.empty()) runs += ' ';
        runs += letter;
        runs += std::to_string(length);
    }
    return runs;
}

}  // namespace

std::string screen_text(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= TextScreen::rows; ++row) rows.push_back(row_trimmed(screen, row));
    return picture(rows);
}

std::string screen_colours(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= TextScreen::rows; ++row) rows.push_back(row_colours(screen, row));
    return picture(rows);
}

std::string picture(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& row : rows) {
        s += row;
        s += '\n';
    }
    return s;
}

ScreenPicture lines_on_screen(const std::vector<PrintedLine>& lines) {
    // With 30 lines, first is 6 and lines[6] to lines[29] fill rows 1 to 24.
    const std::size_t first = lines.size() > 24 ? lines.size() - 24 : 0;
    std::vector<std::string> text, colours;
    for (std::size_t i = first; i < lines.size(); ++i) {
        std::string row = lines[i].text;
        while (!row.empty() && row.back() == ' ') row.pop_back();
        text.push_back(row);
        colours.push_back(lines[i].colours);
    }
    // Fills up to the full screen height, so row 25 is always one of these blank rows.
    while (text.size() < TextScreen::rows) {
        text.emplace_back();
        colours.emplace_back("k80");
    }
    return {picture(text), picture(colours)};
}

void append(std::vector<PrintedLine>& lines, const std::vector<PrintedLine>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

}  // namespace dipcalc::testing
