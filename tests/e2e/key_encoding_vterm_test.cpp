// The key decoder against an independent encoder: libvterm turns key presses
// into the bytes an xterm-like terminal sends, and the decoder must give the
// same keys back, for every modifier combination.
#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "terminal/keys/key_decoder.h"

namespace dipcalc {

void PrintTo(const DecodedInput& d, std::ostream* os) {
    *os << "kind " << int(d.kind);
    if (d.kind != DecodedInput::Kind::key) return;
    if (d.key.kind == KeyEvent::Kind::byte) *os << " byte " << int(d.key.byte);
    else *os << " named " << int(d.key.key);
    *os << " mods " << int(d.key.mods);
}

namespace {

using Items = std::vector<DecodedInput>;

struct VTermDeleter {
    void operator()(VTerm* vt) const { vterm_free(vt); }
};

class Keyboard {
public:
    Keyboard() : vt_(vterm_new(25, 80)) {
        vterm_set_utf8(vt_.get(), 1);
        vterm_state_reset(vterm_obtain_state(vt_.get()), 1);  // the keyboard reads its modes from the state
    }
    // Modes the program could set: cursor key mode, keypad mode, bracketed paste.
    void set_modes(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
    std::string key(VTermKey key, int mods) {
        vterm_keyboard_key(vt_.get(), key, static_cast<VTermModifier>(mods));
        return take_output();
    }
    std::string character(char32_t ch, int mods) {
        vterm_keyboard_unichar(vt_.get(), ch, static_cast<VTermModifier>(mods));
        return take_output();
    }
    std::string paste(std::string_view text) {
        vterm_keyboard_start_paste(vt_.get());
        std::string out = take_output();
        for (const char c : text) out += character(static_cast<unsigned char>(c), 0);
        vterm_keyboard_end_paste(vt_.get());
        return out + take_output();
    }

private:
    std::string take_output() {
        std::string out(vterm_output_get_buffer_current(vt_.get()), '\0');
        out.resize(vterm_output_read(vt_.get(), out.data(), out.size()));
        return out;
    }
    std::unique_ptr<VTerm, VTermDeleter> vt_;
};

Items decode(const std::string& bytes) {
    KeyDecoder decoder;
    Items out;
    decoder.feed(bytes, 0, out);
    decoder.tick(1'000'000, out);
    return out;
}

DecodedInput named(NamedKey k, int mods) {
    return DecodedInput::of(KeyEvent::of_key(k, static_cast<std::uint8_t>(mods)));
}
DecodedInput byte(int b, int mods = 0) {
    return DecodedInput::of(KeyEvent::of_byte(static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(mods)));
}

struct NamedRow {
    VTermKey vterm;
    NamedKey key;
};

const NamedRow named_keys[] = {
    {VTERM_KEY_UP, NamedKey::up},         {VTERM_KEY_DOWN, NamedKey::down},
    {VTERM_KEY_LEFT, NamedKey::left},     {VTERM_KEY_RIGHT, NamedKey::right},
    {VTERM_KEY_INS, NamedKey::insert},    {VTERM_KEY_DEL, NamedKey::del},
    {VTERM_KEY_HOME, NamedKey::home},     {VTERM_KEY_END, NamedKey::end},
    {VTERM_KEY_PAGEUP, NamedKey::page_up}, {VTERM_KEY_PAGEDOWN, NamedKey::page_down},
};

TEST(KeyEncodingOracle, NamedKeysWithEveryModifier) {
    for (const char* modes : {"", "\x1b[?1h"}) {  // normal and application cursor keys
        Keyboard kb;
        kb.set_modes(modes);
        for (int mods = 0; mods < 8; ++mods) {
            for (const NamedRow& row : named_keys) {
                const std::string bytes = kb.key(row.vterm, mods);
                EXPECT_EQ(decode(bytes), Items{named(row.key, mods)}) << int(row.key) << " mods " << mods;
            }
            for (int f = 1; f <= 12; ++f) {
                const auto vterm = static_cast<VTermKey>(VTERM_KEY_FUNCTION(f));
                const auto key = static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + f - 1);
                EXPECT_EQ(decode(kb.key(vterm, mods)), Items{named(key, mods)}) << "F" << f << " mods " << mods;
            }
        }
    }
}

TEST(KeyEncodingOracle, EditingKeys) {
    Keyboard kb;
    EXPECT_EQ(decode(kb.key(VTERM_KEY_ENTER, 0)), Items{byte(13)});
    EXPECT_EQ(decode(kb.key(VTERM_KEY_TAB, 0)), Items{byte(9)});
    EXPECT_EQ(decode(kb.key(VTERM_KEY_TAB, VTERM_MOD_SHIFT)), Items{named(NamedKey::back_tab, 0)});
    EXPECT_EQ(decode(kb.key(VTERM_KEY_BACKSPACE, 0)), Items{byte(8)});
    // Alt sent as an Esc before the key reads as Esc and then the key.
    EXPECT_EQ(decode(kb.key(VTERM_KEY_BACKSPACE, VTERM_MOD_ALT)), (Items{byte(27), byte(8)}));
    EXPECT_EQ(decode(kb.key(VTERM_KEY_ESCAPE, 0)), Items{byte(27)});
    // Alt+Esc is Esc Esc, read as two Escs: Esc typed ahead of a key stays Esc.
    EXPECT_EQ(decode(kb.key(VTERM_KEY_ESCAPE, VTERM_MOD_ALT)), (Items{byte(27), byte(27)}));
}

TEST(KeyEncodingOracle, LettersWithCtrlAndAlt) {
    Keyboard kb;
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        const int control = static_cast<int>(c) & 0x1F;
        EXPECT_EQ(decode(kb.character(c, 0)), Items{byte(static_cast<int>(c))});
        EXPECT_EQ(decode(kb.character(c, VTERM_MOD_ALT)), (Items{byte(27), byte(static_cast<int>(c))}));
        EXPECT_EQ(decode(kb.character(c, VTERM_MOD_CTRL)), Items{byte(control)}) << char(c);
        // Where the control byte is also a key of its own (Tab, line feed,
        // Enter), libvterm reports Ctrl+Alt in a CSI u sequence, which says Alt.
        const std::string sent = kb.character(c, VTERM_MOD_CTRL | VTERM_MOD_ALT);
        const Items expected = sent.starts_with("\x1b[") ? Items{byte(control, mod_alt)} : Items{byte(27), byte(control)};
        EXPECT_EQ(decode(sent), expected) << char(c);
    }
    // Ctrl with the punctuation that has a control byte.
    EXPECT_EQ(decode(kb.character(U'\\', VTERM_MOD_CTRL)), Items{byte(28)});
    EXPECT_EQ(decode(kb.character(U']', VTERM_MOD_CTRL)), Items{byte(29)});
    EXPECT_EQ(decode(kb.character(U'^', VTERM_MOD_CTRL)), Items{byte(30)});
    EXPECT_EQ(decode(kb.character(U'_', VTERM_MOD_CTRL)), Items{byte(31)});
    EXPECT_EQ(decode(kb.character(U'[', VTERM_MOD_CTRL)), Items{byte(27)});
}

TEST(KeyEncodingOracle, CharactersAndTheirGlyphs) {
    Keyboard kb;
    EXPECT_EQ(decode(kb.character(U'\u00e9', 0)), Items{byte(0x82)});
    EXPECT_EQ(decode(kb.character(U'\u00bd', 0)), Items{byte(0xAB)});
    // (Alt with a non-ASCII character is left out: libvterm sends it as Esc and
    // one Latin-1 byte, not as Esc and UTF-8 as terminals in UTF-8 mode do.)
    EXPECT_EQ(decode(kb.character(U'\u20ac', 0)), Items{DecodedInput::of(DecodedInput::Kind::unmappable_character)});
}

TEST(KeyEncodingOracle, KeypadInBothModes) {
    const VTermKey keys[] = {VTERM_KEY_KP_0, VTERM_KEY_KP_5, VTERM_KEY_KP_9, VTERM_KEY_KP_PLUS,
                             VTERM_KEY_KP_MINUS, VTERM_KEY_KP_MULT, VTERM_KEY_KP_DIVIDE, VTERM_KEY_KP_PERIOD,
                             };
    const char typed[] = {'0', '5', '9', '+', '-', '*', '/', '.'};
    for (const char* modes : {"", "\x1b="}) {  // numeric and application keypad
        Keyboard kb;
        kb.set_modes(modes);
        for (std::size_t i = 0; i < std::size(keys); ++i)
            EXPECT_EQ(decode(kb.key(keys[i], 0)), Items{byte(typed[i])}) << "mode " << (*modes ? "application" : "numeric") << " " << typed[i];
    }
    // Keypad Enter in application mode (in numeric mode libvterm sends a line
    // feed where terminals send CR).
    Keyboard kb;
    kb.set_modes("\x1b=");
    EXPECT_EQ(decode(kb.key(VTERM_KEY_KP_ENTER, 0)), Items{byte(13)});
}

TEST(KeyEncodingOracle, BracketedPaste) {
    Keyboard kb;
    kb.set_modes("\x1b[?2004h");
    EXPECT_EQ(decode(kb.paste("1\r2")),
              (Items{DecodedInput::of(DecodedInput::Kind::paste_begin), byte('1'), byte(13), byte('2'),
                     DecodedInput::of(DecodedInput::Kind::paste_end)}));
}

}  // namespace
}  // namespace dipcalc
