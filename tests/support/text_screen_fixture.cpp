/*
 * Compares a TextScreen with a ScreenFixture, writes a screen out as a fixture, and turns fixture
 * rows into printed lines. The comparison reads each screen row as glyphs and two strings of
 * palette letters, and collects the differences in a report whose emptiness means a match. In the
 * other direction, fixture_line turns glyphs back into screen bytes and colours into runs, ready
 * for lines_on_screen.
 */
#include "support/text_screen_fixture.h"

#include <stdexcept>

#include "console/cp437.h"

namespace dipcalc::testing {

namespace {

// The background has three bits, so it yields only the first eight letters; the foreground has
// four and can yield all sixteen. 0x1F reads as 'b' and 'W'.
char background_letter(std::uint8_t attr) { return palette_letters[(attr >> 4) & 0x07]; }
char foreground_letter(std::uint8_t attr) { return palette_letters[attr & 0x0F]; }

std::u32string row_glyphs(const TextScreen& screen, int row) {
    std::u32string glyphs;
    for (int col = 1; col <= TextScreen::columns; ++col) glyphs += cp437_to_unicode(screen.cell(row, col).ch);
    return glyphs;
}

std::string row_letters(const TextScreen& screen, int row, char (*letter)(std::uint8_t)) {
    std::string letters;
    for (int col = 1; col <= TextScreen::columns; ++col) letters += letter(screen.cell(row, col).attr);
    return letters;
}

// any_glyph has no special meaning here: it is converted like any other glyph. A glyph outside the
// code page throws.
std::uint8_t screen_byte(char32_t glyph) {
    if (glyph == U' ') return ' ';
    const auto byte = cp437_from_unicode(glyph);
    if (!byte) throw std::runtime_error("a fixture glyph without a code page 437 byte");
    return *byte;
}

}  // namespace

std::string compare_text_screen(const ScreenFixture& expected, const TextScreen& screen) {
    std::string report;
    if (expected.text.size() > static_cast<std::size_t>(TextScreen::rows)) report += "the fixture has too many rows\n";
    for (std::size_t i = 0; i < expected.text.size() && i < static_cast<std::size_t>(TextScreen::rows); ++i) {
        const int row = static_cast<int>(i) + 1;
        const std::u32string& want_text = expected.text[i];
        const std::size_t width = want_text.size();
        if (width > static_cast<std::size_t>(TextScreen::columns)) {
            report += "row " + std::to_string(row) + " of the fixture is too wide\n";
            // Skips only this row; the rows after it are still compared.
            continue;
        }
        // Cut to the fixture's width, so that a narrower fixture checks just the left part of the
        // screen and all strings share one index.
        const std::u32string text = row_glyphs(screen, row).substr(0, width);
        const std::string background = row_letters(screen, row, background_letter).substr(0, width);
        const std::string foreground = row_letters(screen, row, foreground_letter).substr(0, width);
        // Unlike a terminal's, every cell of the model has a colour of its own:
        // without a foreground block, blanks must be bright white too.
        const std::string want_foreground =
            expected.foreground.empty() ? std::string(width, 'W') : expected.foreground[i];
        // Each holds the first difference of its kind, so a row adds at most three entries to the
        // report however many cells differ.
        std::optional<RowDifference> text_diff, background_diff, foreground_diff;
        for (std::size_t c = 0; c < width; ++c) {
            const int col = static_cast<int>(c) + 1;
            if (!text_diff && want_text[c] != any_glyph && want_text[c] != text[c])
                text_diff = RowDifference{"text", utf8_of(want_text), utf8_of(text), col, ""};
            // '.' matches nothing here, because the letters read from a screen come from
            // palette_letters, which has no '.'.
            if (!background_diff && !letter_matches(expected.background[i][c], background[c]))
                background_diff = RowDifference{"background", expected.background[i], background, col, ""};
            if (!foreground_diff && !letter_matches(want_foreground[c], foreground[c]))
                foreground_diff = RowDifference{"foreground", want_foreground, foreground, col, ""};
        }
        for (const auto& d : {text_diff, background_diff, foreground_diff})
            if (d) report += describe_difference(row, *d);
    }
    // Without a cursor line in the fixture, the cursor may stand anywhere.
    if (expected.cursor &&
        (screen.cursor_row() != expected.cursor->row || screen.cursor_column() != expected.cursor->col)) {
        report += "cursor at " + std::to_string(screen.cursor_row()) + "," + std::to_string(screen.cursor_column()) +
                  ", expected at " + std::to_string(expected.cursor->row) + "," +
                  std::to_string(expected.cursor->col) + "\n";
    }
    // Added only when something differs, since shows() takes an empty report as success.
    if (!report.empty()) report += "\nThe screen as it is, as a fixture:\n" + text_screen_as_fixture(screen);
    return report;
}

::testing::AssertionResult shows(const TextScreen& screen, const ScreenFixture& expected) {
    const std::string report = compare_text_screen(expected, screen);
    if (report.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << report;
}

// Uses the format that parse_fixture reads, always with a foreground block. A ░ on the screen
// would be read back as the glyph that matches anything.
std::string text_screen_as_fixture(const TextScreen& screen) {
    std::string out = "cursor " + std::to_string(screen.cursor_row()) + "," + std::to_string(screen.cursor_column());
    out += "\ntext\n";
    for (int row = 1; row <= TextScreen::rows; ++row) out += "|" + utf8_of(row_glyphs(screen, row)) + "|\n";
    out += "background\n";
    for (int row = 1; row <= TextScreen::rows; ++row) out += "|" + row_letters(screen, row, background_letter) + "|\n";
    out += "foreground\n";
    for (int row = 1; row <= TextScreen::rows; ++row) out += "|" + row_letters(screen, row, foreground_letter) + "|\n";
    return out;
}

std::string fixture_text(const ScreenFixture& fixture, int row, int first, int last) {
    // at() throws std::out_of_range for a row the fixture does not have, including row 0, which
    // wraps to a huge index.
    const std::u32string& glyphs = fixture.text.at(static_cast<std::size_t>(row - 1));
    // `last` counts from 1 and is included, so it serves unchanged as the end of a range counted
    // from 0: columns 3 to 5 are indexes 2, 3 and 4. A value past the row's end is cut off by the
    // loop.
    const std::size_t end = last == 0 ? glyphs.size() : static_cast<std::size_t>(last);
    std::string bytes;
    for (std::size_t c = static_cast<std::size_t>(first - 1); c < end && c < glyphs.size(); ++c)
        bytes += static_cast<char>(screen_byte(glyphs[c]));
    return bytes;
}

// Builds the runs from fixture letters in the form row_colours builds from attributes, so the two
// must change together. Background "rrk" over foreground "W*w" gives "r2 K1".
PrintedLine fixture_line(const ScreenFixture& fixture, int row) {
    const std::size_t i = static_cast<std::size_t>(row - 1);
    const std::string& background = fixture.background.at(i);
    const std::string foreground = expected_foreground(fixture, i);
    std::string runs;
    for (std::size_t c = 0; c < background.size();) {
        auto letter_at = [&](std::size_t k) {
            // '*' counts as bright white, and expected_foreground puts it under blanks when the
            // fixture has no foreground block.
            const bool bright_white = foreground[k] == 'W' || foreground[k] == '*';
            return bright_white ? background[k] : static_cast<char>(background[k] - 'a' + 'A');
        };
        const char letter = letter_at(c);
        std::size_t length = 0;
        while (c < background.size() && letter_at(c) == letter) ++length, ++c;
        if (!runs.empty()) runs += ' ';
        runs += letter + std::to_string(length);
    }
    // The text keeps its trailing blanks; lines_on_screen removes them.
    return {fixture_text(fixture, row), runs};
}

// Both ends are included; if first is greater than last the result is empty.
std::vector<PrintedLine> fixture_lines(const ScreenFixture& fixture, int first, int last) {
    std::vector<PrintedLine> lines;
    for (int row = first; row <= last; ++row) lines.push_back(fixture_line(fixture, row));
    return lines;
}

}  // namespace dipcalc::testing
