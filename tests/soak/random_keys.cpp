/*
 * Builds the byte strings for single key presses, typed entries, pastes and bursts of input. The
 * functions share nothing but the caller's Rng, which they draw from mostly through pick() and
 * chance(), so adding, dropping or reordering a draw changes the input that follows for the same
 * seed. Larger pieces are put together from smaller ones: paste() wraps characters and control
 * bytes in markers, and sequence_prefix() makes a whole key and then cuts it.
 */
#include "soak/random_keys.h"

#include <array>
#include <string_view>
#include <vector>

namespace dipcalc::soak {

namespace {

template <typename T, std::size_t N>
const T& one_of(Rng& rng, const std::array<T, N>& items) {
    // pick() includes both ends, hence N - 1. An empty array would ask for the range 0 to -1,
    // which the distribution does not allow.
    return items[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(N) - 1))];
}

// Named keys as xterm, VTE, rxvt, tmux and the Linux console send them.
constexpr std::array<std::string_view, 52> named_keys = {
    "\x1b[A",   "\x1b[B",   "\x1b[C",   "\x1b[D",   "\x1bOA",   "\x1bOB",   "\x1bOC",   "\x1bOD",
    "\x1b[H",   "\x1b[F",   "\x1bOH",   "\x1bOF",   "\x1b[1~",  "\x1b[4~",  "\x1b[7~",  "\x1b[8~",
    "\x1b[2~",  "\x1b[3~",  "\x1b[5~",  "\x1b[6~",  "\x1b[Z",   "\x1bOP",   "\x1bOQ",   "\x1bOR",
    "\x1bOS",   "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~",
    "\x1b[24~", "\x1b[[A",  "\x1b[[E",  "\x1b[25~", "\x1b[34~", "\x1b[a",   "\x1bOd",   "\x1bOM",
    "\x1bOp",   "\x1bOy",   "\x1bOn",   "\x1b[11~", "\x1b[E",   "\x1b[G",   "\x1b[29~", "\x1b[200~\x1b[201~",
    "\x1b[I",   "\x1b[O",   "\x1b[M !!", "\x1b[<0;1;1M",
};

// xterm's modified forms: CSI 1;m X and CSI n;m ~.
std::string modified_key(Rng& rng) {
    constexpr std::array<std::string_view, 12> finals = {"A", "B", "C", "D", "H", "F", "P", "Q", "R", "S",
                                                         "2~", "3~"};
    const std::string_view final = one_of(rng, finals);
    // xterm's modifier number is one more than the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8, so 2
    // to 16 covers every combination except no modifier. Ctrl alone is 5 and gives ESC[1;5A for Up
    // or ESC[3;5~ for Delete.
    const std::string mods = std::to_string(pick(rng, 2, 16));
    if (final.size() == 2) return "\x1b[" + std::string(1, final[0]) + ";" + mods + "~";
    return "\x1b[1;" + mods + std::string(final);
}

constexpr std::array<std::string_view, 24> utf8_characters = {
    "\xC3\xA9",         "\xC3\xBC",         "\xC2\xA3",         "\xC2\xB5",          // é ü £ µ (CP437 has them)
    "\xE2\x94\x80",     "\xE2\x94\x82",     "\xE2\x96\x88",     "\xCF\x80",          // ─ │ █ π
    "\xE2\x82\xAC",     "\xC5\x93",         "\xD0\x96",         "\xD7\x90",          // € œ Ж א (no CP437 glyph)
    "\xE6\xBC\xA2",     "\xE3\x81\x82",     "\xF0\x9F\x98\x80", "\xF0\x9F\x93\xA1",  // 漢 あ 😀 📡
    "\xCC\x81",         "\xE2\x80\x8B",     "\xEF\xBB\xBF",     "\xEF\xBF\xBD",      // combining, ZWSP, BOM, U+FFFD
    "\xC2\x85",         "\xC2\x9B",         "\xC2\xA0",         "\xF4\x8F\xBF\xBF",  // NEL, CSI (C1), NBSP, U+10FFFF
};

constexpr std::array<std::string_view, 16> broken_forms = {
    "\xC3",         "\xE2\x94",     "\xF0\x9F\x98", "\x80",         "\xBF\xBF",     "\xC0\xAF",
    "\xE0\x80\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xFE",     "\xFF",         "\x1b[",
    "\x1b[1;",      "\x1b[?",       "\x1bO",        "\x1b[200~",
};

}  // namespace

// lo must not be above hi. The standard leaves it to the library how a distribution maps the
// generator's output, so what a seed yields is tied to the library in use.
int pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

bool chance(Rng& rng, int percent) { return pick(rng, 1, 100) <= percent; }

std::string printable_character(Rng& rng) { return std::string(1, static_cast<char>(pick(rng, 0x20, 0x7E))); }

std::string control_byte(Rng& rng) {
    // Ctrl+C ends the program; it is one of the ending keys.
    int byte = pick(rng, 0, 31);
    // Replaced and not drawn again, so Delete takes over the 1 in 32 share of Ctrl+C.
    if (byte == 0x03) byte = 0x7F;
    return std::string(1, static_cast<char>(byte));
}

std::string named_key(Rng& rng) {
    if (chance(rng, 30)) return modified_key(rng);
    return std::string(one_of(rng, named_keys));
}

std::string kitty_key(Rng& rng) {
    constexpr std::array<int, 20> codes = {13,    27,    9,     127,   97,    117,   99,    116,   49,    52,
                                           57358, 57359, 57360, 57361, 57362, 57399, 57414, 57441, 57442, 57376};
    // One code in five comes from the full range, surrogates and unassigned numbers included.
    const int code = chance(rng, 80) ? one_of(rng, codes) : pick(rng, 1, 0x10FFFF);
    std::string key = "\x1b[" + std::to_string(code);
    if (chance(rng, 60)) key += ";" + std::to_string(pick(rng, 1, 16));
    // After modifiers this is the event type, as in ESC[97;5:3u; when they were left out it
    // follows the code itself, as in ESC[97:3u.
    if (chance(rng, 10)) key += ":" + std::to_string(pick(rng, 1, 3));
    return key + "u";
}

std::string special_key(Rng& rng) {
    constexpr std::array<std::string_view, 6> keys = {
        "\x1b[57360;5u",  // Ctrl+Num Lock: pause
        "\x1b[57362u",    // Pause alone
        "\x1b[57361;5u",  // Ctrl+PrtSc: printer echo
        "\x1b[57441u",    // left Shift alone
        "\x1b[2~",        // Ins
        "\x14",           // Ctrl+T: the key-label line
    };
    return std::string(one_of(rng, keys));
}

std::string alt_key(Rng& rng) { return "\x1b" + printable_character(rng); }

std::string utf8_character(Rng& rng) { return std::string(one_of(rng, utf8_characters)); }

std::string broken_bytes(Rng& rng) {
    if (chance(rng, 50)) return std::string(one_of(rng, broken_forms));
    std::string bytes;
    for (int n = pick(rng, 1, 8); n > 0; --n) bytes += static_cast<char>(pick(rng, 0, 255));
    return bytes;
}

std::string sequence_prefix(Rng& rng) {
    const std::string whole = chance(rng, 70) ? named_key(rng) : kitty_key(rng);
    // At least one byte is kept and at least one is cut; the shortest key has three bytes, so the
    // range is never empty. For the named key made of a paste's start and end markers, a cut after
    // six bytes or more leaves the paste open.
    return whole.substr(0, static_cast<std::size_t>(pick(rng, 1, static_cast<int>(whole.size()) - 1)));
}

std::string paste(Rng& rng) {
    std::string body;
    for (int n = pick(rng, 0, 40); n > 0; --n) {
        // Cases 3 to 5 share the default, so half of the pieces are plain characters.
        switch (pick(rng, 0, 5)) {
            case 0: body += control_byte(rng); break;
            case 1: body += utf8_character(rng); break;
            case 2: body += "\r\n"; break;
            default: body += printable_character(rng); break;
        }
    }
    return "\x1b[200~" + body + "\x1b[201~";
}

std::string number_entry(Rng& rng) {
    constexpr std::array<std::string_view, 40> forms = {
        "50",     "10",      "0.0641",  "7.15",    "18",   "2",     "20",     "0",      "",       "-1",
        "1E39",   "1E-50",   "1D3",     "2E",      "-.5",  "1 2 3", "&H10",   "&HFFFF", "&O17",   "&17",
        "3%",     "3.5%",    "70000%",  "5!",      "7#",   "12&",   "1.5&",   "12,5",   "1.2.3",  "#",
        "1E310",  "99999999999999999999", "3.4E38", "-3.5E38", "1E-45", "0.5", "+4", "  8  ", "\"#\"", " # ",
    };
    if (chance(rng, 40)) {
        std::uniform_real_distribution<double> value(-200.0, 200.0);
        // to_string writes six decimals, so 12.5 is typed as 12.500000.
        return std::to_string(value(rng)) + "\r";
    }
    return std::string(one_of(rng, forms)) + "\r";
}

std::string garbage_entry(Rng& rng) {
    std::string line;
    for (int n = pick(rng, 1, 20); n > 0; --n) line += printable_character(rng);
    return line + "\r";
}

std::string menu_answer(Rng& rng) {
    // Repeated entries act as weights: out of 20 draws, 2 comes up four times, 1 and 3 three times
    // each and a plain 4 once.
    constexpr std::array<std::string_view, 20> answers = {
        "1", "1", "1", "2", "2", "2", "2", "3", "3", "3", "", "0", "5", "255", "3.5", "4.6", "2.5", "-0.4", "1.5", "4",
    };
    return std::string(one_of(rng, answers)) + "\r";
}

std::string ending_input(Rng& rng) {
    constexpr std::array<std::string_view, 10> inputs = {
        "\x03",  "\x1b[57362;5u", "\x1b[57359;5u", "\x1b[99;5u", "256\r", "-1\r", "40000\r", "1E10\r",
        "32767\r", "-0.6\r",
    };
    return std::string(one_of(rng, inputs));
}

std::string overlong_entry(Rng& rng) {
    std::string line;
    for (int n = pick(rng, 250, 320); n > 0; --n) line += static_cast<char>(pick(rng, '0', '9'));
    // Without Enter the digits stay on the line, and the next input is added to them.
    return line + (chance(rng, 50) ? "\r" : "");
}

std::string terminal_string(Rng& rng) {
    static constexpr char introducers[] = {'P', ']', '_', '^', 'X'};
    std::string s = "\x1b";
    s += introducers[pick(rng, 0, 4)];
    // The body is printable ASCII, so it holds no BEL or ESC that would end the string early. Nine
    // in ten bodies have 0 to 40 bytes, the others 65 to 3000.
    for (int n = chance(rng, 10) ? pick(rng, 65, 3000) : pick(rng, 0, 40); n > 0; --n)
        s += static_cast<char>(pick(rng, 0x20, 0x7E));
    return s + (chance(rng, 50) ? "\x07" : "\x1b\\");
}

std::string flood(Rng& rng) {
    std::string body;
    const bool pasted = chance(rng, 70);
    // Out of 100 floods about 35 are pastes of one-digit lines, 35 are pastes of one long line,
    // and 30 are such a run without paste markers.
    if (pasted && chance(rng, 50)) {
        for (int n = pick(rng, 100, 3000); n > 0; --n) body += std::to_string(pick(rng, 1, 9)) + "\r";
    } else {
        body.assign(static_cast<std::size_t>(pick(rng, 256, 300000)), static_cast<char>(pick(rng, '1', '9')));
    }
    return pasted ? "\x1b[200~" + body + "\x1b[201~" : body;
}

}  // namespace dipcalc::soak
