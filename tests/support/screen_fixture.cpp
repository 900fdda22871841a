/*
 * Reads fixture files into a ScreenFixture and words the report for a row that differs.
 * load_fixture hands a file's whole content to parse_fixture, which sorts the lines into blocks
 * and throws std::runtime_error unless the blocks have matching shapes. The other functions index
 * the blocks by the same row and column and rely on that check.
 */
#include "support/screen_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/cp437.h"

namespace dipcalc::testing {

namespace {

// The lead byte gives the count of bytes that follow, and -1 rejects a byte that cannot start a
// character. `where` only labels the error.
std::u32string decode_utf8(const std::string& s, const std::string& where) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            throw std::runtime_error(where + ": bad UTF-8");
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three bytes
        // to follow. E2 96 91 starts as 2, becomes 0x96, then 0x2591.
        char32_t ch = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) ch = (ch << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += ch;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

ScreenFixture top_rows(ScreenFixture fixture, int rows) {
    size_t n = static_cast<size_t>(rows);
    // Blocks are only ever shortened, so an absent foreground stays empty and its rule still
    // applies. The cursor is kept even if it stands below the cut.
    if (fixture.text.size() > n) fixture.text.resize(n);
    if (fixture.background.size() > n) fixture.background.resize(n);
    if (fixture.foreground.size() > n) fixture.foreground.resize(n);
    return fixture;
}

// `row` must be a row of the fixture, since it is not checked here.
std::string expected_foreground(const ScreenFixture& fixture, std::size_t row) {
    if (!fixture.foreground.empty()) return fixture.foreground[row];
    std::string letters;
    for (char32_t glyph : fixture.text[row]) letters += glyph == U' ' ? '*' : 'W';
    return letters;
}

std::string utf8_of(const std::u32string& glyphs) {
    std::string out;
    for (char32_t c : glyphs) append_utf8(out, c);
    return out;
}

std::string describe_difference(int row, const RowDifference& d) {
    std::ostringstream out;
    out << "row " << row << " " << d.label << " differs from column " << d.first_col;
    if (!d.detail.empty()) out << " (" << d.detail << ")";
    // "  expected |" is 12 characters wide, so column 1 needs 12 spaces before the caret:
    // first_col + 11.
    const std::string marker = std::string(static_cast<std::size_t>(d.first_col) + 11, ' ') + "^";
    out << "\n  expected |" << d.expected << "|\n  actual   |" << d.actual << "|\n" << marker << "\n";
    return out.str();
}

std::filesystem::path fixture_path(const std::string& name) {
    return std::filesystem::path(DIPCALC_FIXTURE_DIR) / name;
}

ScreenFixture load_fixture(const std::string& name) {
    // Binary mode leaves line ends as they are in the file. A carriage return would stay on the
    // line and make a row or a block name invalid.
    std::ifstream in(fixture_path(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read fixture " + fixture_path(name).string());
    std::ostringstream content;
    content << in.rdbuf();
    return parse_fixture(content.str(), name);
}

ScreenFixture parse_fixture(const std::string& content, const std::string& origin) {
    ScreenFixture fixture;
    enum class Block { none, text, background, foreground } block = Block::none;
    std::istringstream in(content);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string where = origin + ":" + std::to_string(number);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '|') {
            // The length test keeps a lone "|" from counting as both bars; "||" is a row of no
            // columns.
            if (line.size() < 2 || line.back() != '|') throw std::runtime_error(where + ": a row ends with '|'");
            std::string row = line.substr(1, line.size() - 2);
            switch (block) {
            case Block::none: throw std::runtime_error(where + ": a row before any block name");
            // Decoded here so that one element is one column, as in the colour blocks, where a
            // column is one byte.
            case Block::text: fixture.text.push_back(decode_utf8(row, where)); break;
            case Block::background: fixture.background.push_back(row); break;
            case Block::foreground: fixture.foreground.push_back(row); break;
            }
        } else if (line == "text") {
            block = Block::text;
        } else if (line == "background") {
            block = Block::background;
        } else if (line == "foreground") {
            block = Block::foreground;
        } else if (line.rfind("cursor ", 0) == 0) {
            FixtureCursor pos;
            if (std::sscanf(line.c_str() + 7, "%d,%d", &pos.row, &pos.col) != 2) {
                throw std::runtime_error(where + ": cursor row,column");
            }
            fixture.cursor = pos;
        } else {
            throw std::runtime_error(where + ": unknown line '" + line + "'");
        }
    }
    // Background rows are required as soon as there are text rows; only the foreground may be left
    // out.
    if (fixture.background.size() != fixture.text.size() ||
        (!fixture.foreground.empty() && fixture.foreground.size() != fixture.text.size())) {
        throw std::runtime_error(origin + ": the text and colour blocks must have the same rows");
    }
    for (size_t i = 0; i < fixture.text.size(); ++i) {
        size_t width = fixture.text[i].size();
        if (fixture.background[i].size() != width ||
            (!fixture.foreground.empty() && fixture.foreground[i].size() != width)) {
            throw std::runtime_error(origin + ": row " + std::to_string(i + 1) + " has blocks of different widths");
        }
    }
    return fixture;
}

}  // namespace dipcalc::testing
