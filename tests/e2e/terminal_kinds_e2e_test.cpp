// Terminals that differ from the usual dark UTF-8 one: a light theme, whose
// default colours must not show through the endings' plain output, and
// locales whose character set is not UTF-8 (C, and an ISO-8859-1 locale made
// for the test), where the lines are drawn with the terminal's alternate
// character set and no byte the locale lacks is written.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

// ---- A light theme ----

struct PlainEnding {
    const char* name;
    Keys keys;
    std::vector<std::string> texts;  // each written in bright white on black
};

DIPCALC_E2E_PRINTS_NAME(PlainEnding)

const PlainEnding plain_endings[] = {
    {"Break", {"12\x03"}, {"*Break*", key_wait_text}},
    {"RunTimeError", then(typical_entries, {"40000\r"}), {"Overflow in line No line number", key_wait_text}},
};

class LightThemeTest : public ::testing::TestWithParam<PlainEnding> {};

TEST_P(LightThemeTest, EndingTextsInTheScreensColours) {
    Launch launch;
    launch.light_theme = true;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, GetParam().keys);
    ASSERT_TRUE(session.wait_for_text(key_wait_text));
    const VtermScreen& screen = session.screen();
    for (const std::string& text : GetParam().texts) {
        SCOPED_TRACE(text);
        bool found = false;
        for (int row = 1; row <= screen.rows() && !found; ++row) {
            const std::size_t at = screen.row_text(row).find(text);
            if (at == std::string::npos) continue;
            found = true;
            for (std::size_t k = 0; k < text.size(); ++k) {
                const Cell cell = screen.cell(row, static_cast<int>(at + k) + 1);
                EXPECT_EQ(color_letter(cell.background, ColorMode::ansi16), 'k') << "column " << at + k + 1;
                EXPECT_EQ(color_letter(cell.foreground, ColorMode::ansi16), 'W') << "column " << at + k + 1;
            }
        }
        EXPECT_TRUE(found) << screen_as_fixture(screen, ColorMode::ansi16);
    }
    press_until_end(session);
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, LightThemeTest, ::testing::ValuesIn(plain_endings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Locales without UTF-8 ----

// An ISO-8859-1 locale compiled into a folder of the test's own (localedef
// writes into the system's archive unless its output is a path).
class Latin1Locale {
public:
    Latin1Locale() {
        char pattern[] = "/tmp/dipcalc-locale-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        const std::string command =
            "localedef -i en_US -f ISO-8859-1 " + (dir_ / "en_US.ISO-8859-1").string() + " >/dev/null 2>&1";
        made_ = std::system(command.c_str()) == 0;
    }
    ~Latin1Locale() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    Latin1Locale(const Latin1Locale&) = delete;
    Latin1Locale& operator=(const Latin1Locale&) = delete;

    bool made() const { return made_; }
    std::vector<std::string> environment() const {
        return {"LOCPATH=" + dir_.string(), "LANG=en_US.ISO-8859-1"};
    }

private:
    std::filesystem::path dir_;
    bool made_ = false;
};

struct LocaleCase {
    const char* name;
    bool latin1;  // the made ISO-8859-1 locale; otherwise LANG=C
    Keys keys;
    const char* fixture;
};

DIPCALC_E2E_PRINTS_NAME(LocaleCase)

const LocaleCase locale_cases[] = {
    {"CDipole", false, then(typical_entries, {"4"}), "typical_pass.screen"},
    {"CWireTable", false, then(typical_entries, {"3\r"}), "wire_table.screen"},
    {"Latin1Dipole", true, then(typical_entries, {"4"}), "typical_pass.screen"},
    {"Latin1WireTable", true, then(typical_entries, {"3\r"}), "wire_table.screen"},
};

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

std::string bytes_above_127(const std::string& output) {
    std::string found;
    for (const char ch : output)
        if (static_cast<unsigned char>(ch) > 127) found += std::to_string(static_cast<unsigned char>(ch)) + " ";
    return found;
}

TEST_P(LocaleTest, LinesThroughTheAlternateCharacterSet) {
    const LocaleCase& c = GetParam();
    std::optional<Latin1Locale> locale;
    if (c.latin1) {
        locale.emplace();
        ASSERT_TRUE(locale->made()) << "localedef could not make an ISO-8859-1 locale (package locales)";
    }
    Launch launch;
    launch.extra_environment = locale ? locale->environment() : std::vector<std::string>{"LANG=C"};
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, c.keys);
    // libvterm shows the line-drawing set's q and x as the box-drawing glyphs.
    EXPECT_TRUE(screen_matches(load_fixture(c.fixture), session, ColorMode::ansi16));
    EXPECT_EQ(bytes_above_127(session.terminal_output()), "") << "neither locale needs one for these screens";
    EXPECT_NE(session.terminal_output().find("\x1b(0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, LocaleTest, ::testing::ValuesIn(locale_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal that cannot address the cursor gets the screen as plain text:
// in the C locale its lines are ASCII stand-ins.
TEST(Locale, PlainTextOnADumbTerminalHasStandIns) {
    Launch launch;
    launch.extra_environment = {"TERM=dumb", "LANG=C"};
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"50\r"});
    EXPECT_EQ(bytes_above_127(session.terminal_output()), "");
    EXPECT_TRUE(session.screen_contains("-----|////|----")) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_TRUE(session.screen_contains("? 50"));
}

// A typed character is read in the locale's character set and echoed in it:
// e acute is one byte in Latin-1, and a byte the C locale has no character
// for is refused with a beep.
TEST(Locale, TypedCharactersInTheLocalesCharacterSet) {
    Latin1Locale locale;
    ASSERT_TRUE(locale.made());
    for (const bool latin1 : {true, false}) {
        SCOPED_TRACE(latin1 ? "ISO-8859-1" : "C");
        Launch launch;
        launch.extra_environment = latin1 ? locale.environment() : std::vector<std::string>{"LANG=C"};
        PtySession session(launch);
        ASSERT_TRUE(wait_until_ready(session));
        const std::size_t before = session.terminal_output().size();
        type_keys(session, {"\xe9"});
        const std::string echo = session.terminal_output().substr(before);
        if (latin1) {
            EXPECT_NE(echo.find('\xe9'), std::string::npos) << "e acute echoed as its Latin-1 byte";
        } else {
            EXPECT_EQ(bytes_above_127(echo), "");
            EXPECT_NE(echo.find('\a'), std::string::npos) << "a byte without a character beeps";
        }
    }
}

}  // namespace
}  // namespace dipcalc::e2e
