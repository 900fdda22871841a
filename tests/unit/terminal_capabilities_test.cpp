// The terminal database's entries and what the drawing makes of them: the
// palette, erasing runs of blanks, the alternate character set.
#include "terminal/output/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <string>

#include "posix/found_at_start.h"
#include "posix/terminfo.h"
#include "terminal/output/renderer.h"

namespace dipcalc {
namespace {

struct EntryCase {
    const char* term;
    bool described;
    ColorMode colours;                  // without COLORTERM
    ColorMode colours_with_colorterm;   // COLORTERM=truecolor from the terminal outside
    bool erase_blanks;                  // bce and ech
    bool line_drawing;                  // acsc, smacs and rmacs
};

constexpr ColorMode ansi16 = ColorMode::ansi16;
constexpr ColorMode cube = ColorMode::palette256;
constexpr ColorMode direct = ColorMode::truecolor;
constexpr ColorMode mono = ColorMode::monochrome;

const EntryCase entry_cases[] = {
    {"xterm", true, ansi16, direct, true, true},
    {"xterm-256color", true, cube, direct, true, true},
    {"xterm-direct", true, direct, direct, true, true},
    // screen drops 24-bit colour and has no back-colour erase.
    {"screen", true, ansi16, ansi16, false, true},
    {"screen-256color", true, cube, cube, false, true},
    {"screen.xterm-256color", true, cube, cube, false, true},
    // tmux turns 24-bit colour into the nearest of its 256.
    {"tmux-256color", true, cube, direct, false, true},
    {"linux", true, ansi16, direct, true, true},
    {"vt100", true, mono, mono, false, true},  // no colours at all
    {"dumb", true, mono, mono, false, false},
    // No entry: the ANSI sequences, 16 colours and erasing, as before.
    {"no-such-terminal", false, ansi16, direct, true, false},
};

TEST(TerminalCapabilities, PaletteEraseAndLineDrawingPerEntry) {
    for (const EntryCase& c : entry_cases) {
        SCOPED_TRACE(c.term);
        const TerminalCapabilities caps = read_terminfo(c.term);
        EXPECT_EQ(caps.described, c.described);
        EXPECT_EQ(color_mode_for(caps, c.term, nullptr, nullptr), c.colours);
        EXPECT_EQ(color_mode_for(caps, c.term, nullptr, "truecolor"), c.colours_with_colorterm);
        EXPECT_EQ(color_mode_for(caps, c.term, nullptr, "24bit"), c.colours_with_colorterm);
        EXPECT_EQ(color_mode_for(caps, c.term, "1", "truecolor"), mono) << "NO_COLOR wins";
        EXPECT_EQ(color_mode_for(caps, c.term, "", nullptr), c.colours) << "an empty NO_COLOR is unset";
        EXPECT_EQ(drawing_style_for(caps, c.colours, CharacterSet{}).erase_blanks, c.erase_blanks);
        EXPECT_EQ(caps.has_line_drawing(), c.line_drawing);
    }
}

TEST(TerminalCapabilities, ColortermOnlyWithItsOwnValues) {
    const TerminalCapabilities caps = read_terminfo("xterm-256color");
    for (const char* value : {"", "yes", "256color", "TRUECOLOR"})
        EXPECT_EQ(color_mode_for(caps, "xterm-256color", nullptr, value), cube) << value;
}

// Only an entry that moves the cursor as the drawing does (CSI row;column H)
// is drawn on; the others get the plain output.
TEST(TerminalCapabilities, CursorAddressingTheAnsiWay) {
    const std::pair<const char*, bool> entries[] = {
        {"xterm", true}, {"linux", true}, {"vt100", true}, {"screen", true},
        {"vt52", false}, {"adm3a", false}, {"hp2621", false}, {"dumb", false},
    };
    for (const auto& [term, ansi] : entries) {
        SCOPED_TRACE(term);
        EXPECT_EQ(read_terminfo(term).addresses_cursor, ansi);
        EXPECT_EQ(output_mode(true, term, read_terminfo(term)), ansi ? OutputMode::drawn : OutputMode::dumb_terminal);
    }
}

// Keypad-transmit mode, so that the keys arrive as the entry names them.
TEST(TerminalCapabilities, KeypadTransmitMode) {
    const struct {
        const char* term;
        const char* on;
        const char* off;
    } entries[] = {
        {"xterm-256color", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"},
        {"st-256color", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"},
        {"rxvt-unicode", "\x1b=", "\x1b>"},
        {"linux", "", ""},
        {"no-such-terminal", "", ""},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.term);
        const TerminalCapabilities caps = read_terminfo(e.term);
        EXPECT_EQ(caps.keypad_transmit_on, e.on);
        EXPECT_EQ(caps.keypad_transmit_off, e.off);
    }
}

TEST(TerminalCapabilities, NoTermOrAnEmptyOneIsUndescribed) {
    EXPECT_FALSE(read_terminfo(nullptr).described);
    EXPECT_FALSE(read_terminfo("").described);
}

TEST(TerminalCapabilities, PaddingIsLeftOut) {
    // vt100's strings carry delays ($<2>) for real serial lines.
    const TerminalCapabilities caps = read_terminfo("vt100");
    EXPECT_EQ(caps.enter_line_drawing, "\x0e");
    EXPECT_EQ(caps.exit_line_drawing, "\x0f");
    EXPECT_EQ(caps.enable_line_drawing.find('$'), std::string::npos);
}

// The calculator's colours as each palette sends them: brown is the one VGA
// colour that a 256-colour terminal gets from the cube instead of ANSI 3,
// which shows as a yellow.
struct SgrCase {
    int foreground, background;
    const char* ansi16;
    const char* palette256;
    const char* truecolor;
};

const SgrCase sgr_cases[] = {
    {15, 0, "\x1b[97;40m", "\x1b[97;40m", "\x1b[38;2;255;255;255;48;2;0;0;0m"},
    {15, 1, "\x1b[97;44m", "\x1b[97;44m", "\x1b[38;2;255;255;255;48;2;0;0;170m"},
    {15, 4, "\x1b[97;41m", "\x1b[97;41m", "\x1b[38;2;255;255;255;48;2;170;0;0m"},
    {15, 5, "\x1b[97;45m", "\x1b[97;45m", "\x1b[38;2;255;255;255;48;2;170;0;170m"},
    {15, 6, "\x1b[97;43m", "\x1b[97;48;5;130m", "\x1b[38;2;255;255;255;48;2;170;85;0m"},
    {6, 0, "\x1b[33;40m", "\x1b[38;5;130;40m", "\x1b[38;2;170;85;0;48;2;0;0;0m"},
    {7, 0, "\x1b[37;40m", "\x1b[37;40m", "\x1b[38;2;170;170;170;48;2;0;0;0m"},
    {14, 3, "\x1b[93;46m", "\x1b[93;46m", "\x1b[38;2;255;255;85;48;2;0;170;170m"},
};

TEST(Palette, TheCalculatorsColoursPerPalette) {
    for (const SgrCase& c : sgr_cases) {
        SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background));
        const auto attr = static_cast<std::uint8_t>(c.foreground | (c.background << 4));
        for (const auto& [mode, expected] : {std::pair{ColorMode::ansi16, c.ansi16},
                                             std::pair{ColorMode::palette256, c.palette256},
                                             std::pair{ColorMode::truecolor, c.truecolor}}) {
            std::string out;
            append_sgr(out, mode, std::nullopt, attr);
            EXPECT_EQ(out, expected) << static_cast<int>(mode);
        }
    }
}

// With 16 colours, brown and the text on it as the terminal's answers allow:
// every SGR change is decided on the colours shown, so a replaced text
// colour is not carried onto the next background.
TEST(Palette, BrownWithSixteenColours) {
    const auto attr = [](int fg, int bg) { return static_cast<std::uint8_t>(fg | (bg << 4)); };
    struct Case {
        const char* name;
        BrownShown brown;
        std::optional<std::uint8_t> from;
        std::uint8_t to;
        const char* sgr;
    };
    const BrownShown cube{true, std::nullopt}, black_text{false, 0};
    const Case cases[] = {
        {"ANSI yellow as before", {}, std::nullopt, attr(15, 6), "\x1b[97;43m"},
        {"the cube's brown", cube, std::nullopt, attr(15, 6), "\x1b[97;48;5;130m"},
        {"black text on ANSI 3", black_text, std::nullopt, attr(15, 6), "\x1b[30;43m"},
        {"from magenta to brown: the text colour changes too", black_text, attr(15, 5), attr(15, 6), "\x1b[30;43m"},
        {"from brown to black: white again", black_text, attr(15, 6), attr(15, 0), "\x1b[97;40m"},
        {"brown to brown: nothing", black_text, attr(15, 6), attr(15, 6), ""},
        {"other backgrounds untouched", cube, attr(15, 1), attr(15, 4), "\x1b[41m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        append_sgr(out, ColorMode::ansi16, c.brown, c.from, c.to);
        EXPECT_EQ(out, c.sgr);
    }
    std::string out;
    append_sgr(out, ColorMode::palette256, black_text, std::nullopt, attr(15, 6));
    EXPECT_EQ(out, "\x1b[97;48;5;130m") << "256 colours show brown whatever was asked";
}

TEST(Palette, NearestCubeEntries) {
    EXPECT_EQ(nearest_cube_entry(6), 130);   // brown #AA5500: 175, 95, 0
    EXPECT_EQ(nearest_cube_entry(0), 16);
    EXPECT_EQ(nearest_cube_entry(1), 19);    // blue #0000AA
    EXPECT_EQ(nearest_cube_entry(15), 231);
}

}  // namespace
}  // namespace dipcalc
