// The calculator inside GNU screen and inside tmux, each on the test's own
// pseudo-terminal with libvterm as the terminal outside, so what is compared
// is what the multiplexer really shows. Outside: xterm-256color with
// COLORTERM=truecolor, as kitty and GNOME Terminal set it; inside: the
// multiplexer's own TERM. Every cell's background must be the screen's
// (screen has no back-colour erase and drops 24-bit colour), and Esc typed
// quickly before a key (which both send on as one Alt+key) stays Esc and
// that key.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"

namespace dipcalc::e2e {
namespace {

enum class Multiplexer { screen, tmux };

// A folder of its own for the multiplexer's socket and configuration, and
// the server stopped at the end whatever happened: both keep running after
// the terminal closes.
class MultiplexerRun {
public:
    explicit MultiplexerRun(Multiplexer kind) : kind_(kind) {
        char pattern[] = "/tmp/dipcalc-mux-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
    }
    ~MultiplexerRun() {
        const std::string quiet = " >/dev/null 2>&1";
        const std::string stop = kind_ == Multiplexer::screen
                                     ? "SCREENDIR=" + dir_.string() + " screen -S dipcalc -X quit"
                                     : "tmux -S " + (dir_ / "socket").string() + " kill-server";
        // A server that has already ended answers with an error: nothing to stop.
        const int already_ended = std::system((stop + quiet).c_str());
        static_cast<void>(already_ended);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    MultiplexerRun(const MultiplexerRun&) = delete;
    MultiplexerRun& operator=(const MultiplexerRun&) = delete;

    Launch launch() const {
        Launch launch;
        launch.truecolor = true;
        launch.replies = Replies::emulator;
        if (kind_ == Multiplexer::screen) {
            launch.program = "/usr/bin/screen";
            launch.args = {"-S", "dipcalc", "-c", "/dev/null", DIPCALC_BINARY};
            // screen reads the system's screenrc even with -c.
            launch.extra_environment = {"SCREENDIR=" + dir_.string(), "SYSSCREENRC=/dev/null"};
        } else {
            launch.program = "/usr/bin/tmux";
            launch.args = {"-S", (dir_ / "socket").string(), "-f", (dir_ / "tmux.conf").string(), "new-session",
                           DIPCALC_BINARY};
        }
        return launch;
    }

private:
    Multiplexer kind_;
    std::filesystem::path dir_;
};

// Esc typed within the multiplexer's escape time before the keys of the
// entry: "234", Esc, "0", Left, Ins, "5" is 50, and "9", Esc, "64.1" is 64.1
// (the line was emptied by Esc). Read as Alt+0 and Alt+6 the old line was
// kept and a wrong number accepted.
const Keys dipole_with_escapes = {"234\x1b" "0\x1b[D\x1b[2~5\r", "10\r", "0.0641\r", "7.15\r"};

struct MuxCase {
    const char* name;
    Multiplexer multiplexer;
    Keys keys;
    const char* fixture;
};

DIPCALC_E2E_PRINTS_NAME(MuxCase)

const Keys to_coil = then(dipole_with_escapes, {"2\r", "9\x1b" "64.1\r", "2\r", "20\r", "4"});
const Keys to_wire_table = then(dipole_with_escapes, {"3\r"});

const MuxCase mux_cases[] = {
    {"ScreenDipole", Multiplexer::screen, then(dipole_with_escapes, {"4"}), "typical_pass.screen"},
    {"ScreenCoil", Multiplexer::screen, to_coil, "coil_screen.screen"},
    {"ScreenWireTable", Multiplexer::screen, to_wire_table, "wire_table.screen"},
    {"TmuxDipole", Multiplexer::tmux, then(dipole_with_escapes, {"4"}), "typical_pass.screen"},
    {"TmuxCoil", Multiplexer::tmux, to_coil, "coil_screen.screen"},
    {"TmuxWireTable", Multiplexer::tmux, to_wire_table, "wire_table.screen"},
};

class MultiplexerTest : public ::testing::TestWithParam<MuxCase> {};

TEST_P(MultiplexerTest, ShowsEveryCellAsTheScreenHasIt) {
    const MuxCase& c = GetParam();
    MultiplexerRun run(c.multiplexer);
    PtySession session(run.launch());
    ASSERT_TRUE(wait_until_ready(session)) << session.screen().row_text(1);
    type_keys(session, c.keys);
    EXPECT_TRUE(screen_matches(load_fixture(c.fixture), session, ColorMode::nearest));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, MultiplexerTest, ::testing::ValuesIn(mux_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
