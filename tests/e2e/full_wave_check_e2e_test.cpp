// The full-wave check with the real nec2c and with stand-ins for it on
// PATH: `dipcalc check` on the reference dipoles, its faults, and the
// --check row on the dipole screen. Each run has a temporary folder of its
// own (TMPDIR), which must be empty again afterwards.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "calculator_session.h"
#include "pty_session.h"
#include "stub_folder.h"

namespace dipcalc::e2e {
namespace {

namespace fs = std::filesystem;

bool nec2c_installed() { return fs::exists("/usr/bin/nec2c"); }

// A folder for stand-in programs and the run's TMPDIR.
class CheckFolder : public StubFolder {
public:
    CheckFolder() {
        fs::create_directory(bin());
        fs::create_directory(tmp());
    }
    fs::path bin() const { return file("bin"); }
    fs::path tmp() const { return file("tmp"); }

    // A stand-in nec2c: a shell script given the same arguments.
    void stand_in(const std::string& script) const { add_program("bin/nec2c", script); }
    // PATH with the stand-ins first, then (or not) the system's programs.
    Launch launch(const std::vector<std::string>& args, bool system_path = true) const {
        Launch launch;
        launch.args = args;
        launch.extra_environment = {"PATH=" + bin().string() + (system_path ? ":/usr/bin:/bin" : ""),
                                    "TMPDIR=" + tmp().string()};
        return launch;
    }
    Launch piped(const std::vector<std::string>& args, bool system_path = true) const {
        Launch l = launch(args, system_path);
        l.output = Stream::pipe;
        return l;
    }
    bool temporary_folder_empty() const { return fs::is_empty(tmp()); }
    // The process whose id a stand-in wrote into `name` is gone: killed and reaped.
    bool stand_in_gone(const std::string& name) const {
        std::ifstream in(file(name));
        pid_t pid = 0;
        if (!(in >> pid) || pid <= 0) return false;
        return ::kill(pid, 0) != 0 && errno == ESRCH;
    }
};

std::optional<double> json_number(const std::string& json, const std::string& key) {
    const std::regex pattern("\"" + key + "\": (-?[0-9.eE+-]+)");
    std::smatch match;
    if (!std::regex_search(json, match, pattern)) return std::nullopt;
    return std::stod(match[1]);
}

// `dipcalc check ENTRIES --json` with the real nec2c: what it printed, once
// it has ended with status 0 and left its temporary folder empty.
std::string check_json(const std::vector<std::string>& entries) {
    const CheckFolder folder;
    std::vector<std::string> args{"check"};
    args.insert(args.end(), entries.begin(), entries.end());
    args.push_back("--json");
    PtySession session(folder.piped(args));
    EXPECT_EQ(session.wait_exit(Millis{20000}), ExitStatus::exited(0)) << entries[0];
    EXPECT_TRUE(folder.temporary_folder_empty());
    return session.piped_output();
}

// The resonant coils of the converged table (1281 or 641 segments): the
// check's within 1%, its feed resistance within 2%; over ground (fewer
// segments) against a run at 1281 segments.
TEST(FullWaveCheck, ResonantCoilOfTheReferenceDipoles) {
    if (!nec2c_installed()) GTEST_SKIP() << "nec2c is not installed";
    const struct {
        std::vector<std::string> entries;
        double resonant_uH, feed_ohm;
        bool capacitor;
    } rows[] = {
        {{"50", "10", "0.0641", "7.15"}, 7.362, 45.7, false},
        {{"60", "15", "0.08", "7.2"}, 3.270, 63.7, false},
        {{"30", "12", "0.05", "3.6"}, 254.3, 8.0, false},
        {{"40", "0", "0.1", "14.2"}, -1.627, 133.8, true},
        {{"50", "10", "0.0641", "7.15", "--height", "30"}, 7.191, 49.04, false},
    };
    for (const auto& row : rows) {
        const std::string json = check_json(row.entries);
        const auto resonant = json_number(json, "resonant_uH");
        ASSERT_TRUE(resonant) << json;
        EXPECT_NEAR(*resonant, row.resonant_uH, 0.01 * std::abs(row.resonant_uH)) << json;
        const std::regex feed("\"feed_ohm\": \\[([0-9.]+), ");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(json, match, feed)) << json;
        EXPECT_NEAR(std::stod(match[1]), row.feed_ohm, 0.02 * row.feed_ohm) << json;
        EXPECT_EQ(json_number(json, "resonant_pF").has_value(), row.capacitor) << json;
    }
}

// With coils near the tips the reactance has a pole close to F, where its
// sign changes with no crossing: the formula's resonance and the band's
// edges are the crossings nearest F (each held to runs of nec2c at those
// frequencies: the reactance within 0.01 ohm of 0, the SWR 1.99-2.01).
TEST(FullWaveCheck, APoleIsNoCrossing) {
    if (!nec2c_installed()) GTEST_SKIP() << "nec2c is not installed";
    const struct {
        std::vector<std::string> entries;
        const char* key;
        double low, high;  // the band's edges; high is 0 for the formula's resonance
    } rows[] = {
        {{"50", "24.9", "0.0641", "7.15"}, "formula_resonance_MHz", 7.86604, 0},  // was: none within F/2
        {{"49.1", "24.43", "0.0641", "7.15"}, "formula_resonance_MHz", 7.69855, 0},  // was: 9.90054
        {{"39.5", "19.65", "0.2", "10.1"}, "swr2_band_MHz", 10.069, 10.123},  // was: to 12.594
        {{"49.1", "24.43", "0.0641", "7.15"}, "swr2_band_MHz", 7.1443, 7.1549},
    };
    for (const auto& row : rows) {
        const std::string json = check_json(row.entries);
        if (row.high == 0) {
            const auto f = json_number(json, row.key);
            ASSERT_TRUE(f) << json;
            EXPECT_NEAR(*f, row.low, 1e-4 * row.low) << json;
        } else {
            const std::regex band("\"swr2_band_MHz\": \\[([0-9.]+), ([0-9.]+)\\]");
            std::smatch match;
            ASSERT_TRUE(std::regex_search(json, match, band)) << json;
            EXPECT_NEAR(std::stod(match[1]), row.low, 1e-4 * row.low) << json;
            EXPECT_NEAR(std::stod(match[2]), row.high, 1e-4 * row.high) << json;
        }
    }
}

TEST(FullWaveCheck, ReportAndPlot) {
    if (!nec2c_installed()) GTEST_SKIP() << "nec2c is not installed";
    const CheckFolder folder;
    const std::string svg = folder.file("plot.svg").string();
    PtySession session(folder.piped({"check", "50", "10", "0.0641", "7.15", "--svg", svg}));
    ASSERT_EQ(session.wait_exit(Millis{20000}), ExitStatus::exited(0));
    const std::string& report = session.piped_output();
    for (const char* line : {"Model:       NEC-2 (nec2c), free space, perfectly conducting wire, point coils, 321 segments",
                             "Formula:     each coil 7.21 uHy (the dipole screen's L), ", "Not modelled: "})
        EXPECT_NE(report.find(line), std::string::npos) << report;
    EXPECT_LE(std::count(report.begin(), report.end(), '\n'), 12) << report;

    std::ifstream in(svg);
    std::stringstream plot;
    plot << in.rdbuf();
    const std::string text = plot.str();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"", 0), 0u);
    EXPECT_NE(text.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '<') - std::count(text.begin(), text.end(), '>'), 0);
    const std::regex polyline("<polyline [^>]*points=\"([0-9.]+,[0-9.]+ ){8}[0-9.]+,[0-9.]+\"/>");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), polyline), std::sregex_iterator()), 2) << text;
    EXPECT_NE(text.find("<title>2:1 band</title>"), std::string::npos);
    EXPECT_GE(text.size() - 7, text.rfind("</svg>\n"));
}

TEST(FullWaveCheck, PlotThatCannotBeWrittenFails) {
    if (!nec2c_installed()) GTEST_SKIP() << "nec2c is not installed";
    const CheckFolder folder;
    const std::string svg = folder.file("no-such-folder/plot.svg").string();
    PtySession session(folder.piped({"check", "50", "10", "0.0641", "7.15", "--svg", svg}));
    EXPECT_EQ(session.wait_exit(Millis{20000}), ExitStatus::exited(1));
    EXPECT_NE(session.terminal_output().find("dipcalc: cannot write " + svg + ": No such file or directory"),
              std::string::npos)
        << session.terminal_output();
}

// Wrong arguments: the usage on standard error and status 2.
TEST(FullWaveCheck, UsageErrors) {
    const CheckFolder folder;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"check"}, {"check", "50", "10", "0.0641"}, {"check", "fifty", "10", "0.0641", "7.15"},
             {"check", "50", "10", "0.0641", "7.15", "--svg"}, {"check", "50", "10", "0.0641", "7.15", "--plot"}}) {
        PtySession session(folder.piped(args));
        EXPECT_EQ(session.wait_exit(), ExitStatus::exited(2)) << args.size();
        EXPECT_TRUE(session.screen_contains("usage: dipcalc check A B D F")) << args.size();
        EXPECT_EQ(session.piped_output(), "") << args.size();
    }
}

// An engine that is missing, fails, prints something else or is killed:
// one clear line, status 1, nothing left behind.
TEST(FullWaveCheck, EngineFaultsSayWhy) {
    const struct {
        const char* name;
        const char* stand_in;  // nullptr: none, and no nec2c on PATH
        const char* says;
        const char* entries_B = "10";
    } rows[] = {
        {"missing", nullptr, "install the Debian package nec2c"},
        {"fails", "echo 'nec2c: out of memory' >&2; exit 3", "dipcalc: nec2c: out of memory"},
        {"writes something else", "echo 'Hello, world' > \"$4\"", "dipcalc: nec2c: Hello, world"},
        {"killed", "echo $$ > \"$TMPDIR/../pid\"; kill -KILL $$", "dipcalc: nec2c was killed by signal 9"},
        // The formula takes it, the model's segments cannot.
        {"the model refuses", "exit 99", "dipcalc: the coils are too close to the ends of the wire for the model", "24.99"},
    };
    for (const auto& row : rows) {
        const CheckFolder folder;
        if (row.stand_in) folder.stand_in(row.stand_in);
        PtySession session(folder.piped({"check", "50", row.entries_B, "0.0641", "7.15"}, row.stand_in != nullptr));
        EXPECT_EQ(session.wait_exit(), ExitStatus::exited(1)) << row.name;
        EXPECT_NE(session.terminal_output().find(row.says), std::string::npos) << row.name << ": " << session.terminal_output();
        EXPECT_TRUE(folder.temporary_folder_empty()) << row.name;
    }
}

// Ctrl+C at the shell while nec2c runs: the engine is killed, its folder
// removed, and the check ends by the signal.
TEST(FullWaveCheck, InterruptedCommandLeavesNothing) {
    const CheckFolder folder;
    folder.stand_in("echo $$ > \"$TMPDIR/../pid\"; exec sleep 30");
    PtySession session(folder.launch({"check", "50", "10", "0.0641", "7.15"}));
    for (int i = 0; i < 100 && !fs::exists(folder.file("pid")); ++i) session.wait_quiet(Millis{20}, Millis{20});
    ASSERT_TRUE(fs::exists(folder.file("pid")));
    session.send_signal(SIGINT);
    EXPECT_EQ(session.wait_exit(), ExitStatus::signalled(SIGINT));
    EXPECT_TRUE(folder.temporary_folder_empty());
    EXPECT_TRUE(folder.stand_in_gone("pid"));
}

// Ctrl+C once the check is done, while its report waits to be written
// (here: a plot into a FIFO nobody opens yet): the program ends by the
// signal, as any command does, rather than report the write it broke.
TEST(FullWaveCheck, InterruptedWhileWritingEnds) {
    if (!nec2c_installed()) GTEST_SKIP() << "nec2c is not installed";
    const CheckFolder folder;
    const std::string fifo = folder.file("plot.svg").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PtySession session(folder.piped({"check", "50", "10", "0.0641", "7.15", "--svg", fifo}));
    // The kernel names the wait of an open for a FIFO's partner.
    const std::string wchan = "/proc/" + std::to_string(session.pid()) + "/wchan";
    bool waiting = false;
    for (int i = 0; i < 500 && !waiting; ++i) {
        std::ifstream in(wchan);
        std::string where;
        waiting = (in >> where) && where == "wait_for_partner";
        if (!waiting) session.wait_quiet(Millis{20}, Millis{20});
    }
    if (!waiting) GTEST_SKIP() << "the kernel does not say where the program waits";
    session.send_signal(SIGINT);
    EXPECT_EQ(session.wait_exit(), ExitStatus::signalled(SIGINT)) << session.terminal_output();
    EXPECT_TRUE(folder.temporary_folder_empty());
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The row below the note, in a colour of its own, between the note and the menu.
int check_row(const VtermScreen& screen) {
    for (int row = 1; row <= 25; ++row)
        if (screen.row_text(row).rfind("NEC-2: ", 0) == 0) return row;
    return 0;
}

TEST(FullWaveCheckRow, ShowsTheCheckBelowTheNote) {
    if (!nec2c_installed()) GTEST_SKIP() << "nec2c is not installed";
    const CheckFolder folder;
    PtySession session(folder.launch({"--check"}));
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, typical_entries);
    ASSERT_TRUE(session.wait_for_text("NEC-2:"));
    const VtermScreen& screen = session.screen();
    const int row = check_row(screen);
    ASSERT_GT(row, 1);
    EXPECT_EQ(trimmed(screen.row_text(row)), "NEC-2: 7.38 uHy RESONATES AT 7.15 MHz; THE 7.21 uHy COIL AT 7.19 MHz");
    EXPECT_NE(screen.row_text(row - 1).find("(NEGATIVE VALUES OF L"), std::string::npos);
    EXPECT_NE(screen.row_text(row + 1).find("CHOOSE:  1.) ANOTHER CALCULATION"), std::string::npos);
    EXPECT_NE(screen.cell(row, 1).foreground, screen.cell(row + 1, 11).foreground);
    EXPECT_EQ(screen.cell(row, 1).background, screen.cell(row + 1, 11).background);
    type_keys(session, {"4\r"});
    EXPECT_EQ(press_until_end(session), ExitStatus::exited(0));
    EXPECT_TRUE(folder.temporary_folder_empty());
}

// Keys typed while nec2c runs wait for the menu; a hung engine is given
// up after 2 s, killed and reaped, and the calculator goes on.
TEST(FullWaveCheckRow, KeysTypedMeanwhileAreKept) {
    const struct {
        const char* name;
        const char* stand_in;
        const char* row;
    } rows[] = {
        {"a slow engine", "echo $$ > \"$TMPDIR/../started\"; sleep 0.05; exec /usr/bin/nec2c \"$@\"",
         "NEC-2: 7.38 uHy RESONATES AT 7.15 MHz; THE 7.21 uHy COIL AT 7.19 MHz"},
        {"a hung engine", "echo $$ > \"$TMPDIR/../started\"; echo $$ > \"$TMPDIR/../pid\"; exec sleep 30",
         "NEC-2: NO ANSWER WITHIN 2 SECONDS"},
    };
    for (const auto& row : rows) {
        if (!nec2c_installed()) GTEST_SKIP() << "nec2c is not installed";
        const CheckFolder folder;
        folder.stand_in(row.stand_in);
        PtySession session(folder.launch({"--check"}));
        ASSERT_TRUE(wait_until_ready(session));
        type_keys(session, {"50\r", "10\r", "0.0641\r"});
        session.type("7.15\r");
        for (int i = 0; i < 100 && !fs::exists(folder.file("started")); ++i) session.wait_quiet(Millis{20}, Millis{20});
        ASSERT_TRUE(fs::exists(folder.file("started"))) << row.name;
        session.type("4");  // the menu's answer, typed while nec2c runs
        ASSERT_TRUE(session.wait_for_text("NEC-2:", Millis{8000})) << row.name;
        const int check = check_row(session.screen());
        ASSERT_GT(check, 1) << row.name;
        EXPECT_EQ(trimmed(session.screen().row_text(check)), row.row) << row.name;
        EXPECT_NE(session.screen().row_text(check + 6).find("CHOOSE 1 OR 2:? 4"), std::string::npos) << row.name;
        if (fs::exists(folder.file("pid"))) {
            EXPECT_TRUE(folder.stand_in_gone("pid")) << row.name;
        }
        EXPECT_TRUE(folder.temporary_folder_empty()) << row.name;
        type_keys(session, {"\r"});
        EXPECT_EQ(press_until_end(session), ExitStatus::exited(0)) << row.name;
    }
}

TEST(FullWaveCheckRow, CtrlCDuringTheCheckBreaks) {
    const CheckFolder folder;
    folder.stand_in("echo $$ > \"$TMPDIR/../pid\"; exec sleep 30");
    PtySession session(folder.launch({"--check"}));
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"50\r", "10\r", "0.0641\r"});
    session.type("7.15\r");
    for (int i = 0; i < 100 && !fs::exists(folder.file("pid")); ++i) session.wait_quiet(Millis{20}, Millis{20});
    ASSERT_TRUE(fs::exists(folder.file("pid")));
    session.type("\x03");
    ASSERT_TRUE(session.wait_for_text("NEC-2: INTERRUPTED"));
    EXPECT_EQ(press_until_end(session), ExitStatus::signalled(SIGINT)) << [&] {
        std::string rows;
        for (int r = 1; r <= 25; ++r) rows += session.screen().row_text(r) + "\n";
        return rows;
    }();
    EXPECT_TRUE(session.terminal_output().find("*Break*") != std::string::npos);
    EXPECT_TRUE(folder.stand_in_gone("pid"));
    EXPECT_TRUE(folder.temporary_folder_empty());
}

// A PC key pressed while nec2c runs takes effect at the next step: Ctrl+PrtSc
// (from a kitty-keyboard terminal) switches the printer echo on for the menu.
TEST(FullWaveCheckRow, PcKeysDuringTheCheckTakeEffect) {
    if (!nec2c_installed()) GTEST_SKIP() << "nec2c is not installed";
    const CheckFolder folder;
    folder.stand_in("echo $$ > \"$TMPDIR/../started\"; sleep 0.05; exec /usr/bin/nec2c \"$@\"");
    folder.add_program("bin/lp", "cat > \"$TMPDIR/../printed\"");
    Launch launch = folder.launch({"--check"});
    launch.replies = Replies::kitty;
    PtySession session(launch);
    ASSERT_TRUE(wait_until_ready(session));
    type_keys(session, {"50\r", "10\r", "0.0641\r"});
    session.type("7.15\r");
    for (int i = 0; i < 100 && !fs::exists(folder.file("started")); ++i) session.wait_quiet(Millis{20}, Millis{20});
    ASSERT_TRUE(fs::exists(folder.file("started")));
    session.type("\x1b[57361;5u");  // Ctrl+PrtSc
    ASSERT_TRUE(session.wait_for_text("NEC-2: 7.38 uHy", Millis{8000}));
    type_keys(session, {"4\r"});
    EXPECT_EQ(press_until_end(session), ExitStatus::exited(0));
    const std::string printed = folder.read("printed");
    EXPECT_NE(printed.find("ANOTHER CALCULATION"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("NEC-2:"), std::string::npos) << "the echo starts after the row";
}

// In transcript mode the row is a line of the transcript; the engine's
// faults are a few words on it and the calculator goes on.
TEST(FullWaveCheckRow, IsPartOfTheTranscript) {
    const struct {
        const char* name;
        const char* stand_in;  // nullptr: the real one, or none
        bool system_path;
        const char* line;
    } rows[] = {
        {"the real engine", nullptr, true, "NEC-2: 7.38 uHy RESONATES AT 7.15 MHz; THE 7.21 uHy COIL AT 7.19 MHz"},
        {"no engine", nullptr, false, "NEC-2: THE ENGINE (NEC2C) IS MISSING"},
        {"an engine that fails", "echo 'nec2c: out of memory' >&2; exit 3", false, "NEC-2: NEC2C: OUT OF MEMORY"},
    };
    for (const auto& row : rows) {
        if (row.system_path && !nec2c_installed()) continue;
        const CheckFolder folder;
        if (row.stand_in) folder.stand_in(row.stand_in);
        Launch launch = folder.piped({"--check"}, row.system_path);
        launch.input = Stream::pipe;
        launch.input_script = "50\n10\n0.0641\n7.15\n4\n";
        PtySession session(launch);
        EXPECT_EQ(session.wait_exit(Millis{10000}), ExitStatus::exited(0)) << row.name;
        const std::string& transcript = session.piped_output();
        const std::string expected = std::string("(NEGATIVE VALUES OF L INDICATE THE VALUE OF A IS TOO LONG)\n") + row.line +
                                     "\n          CHOOSE:  1.) ANOTHER CALCULATION";
        EXPECT_NE(transcript.find(expected), std::string::npos) << row.name << ":\n" << transcript;
        EXPECT_TRUE(folder.temporary_folder_empty()) << row.name;
    }
}

// nec2c starts as lp does: every signal at its default action, none
// blocked, whatever the calculator ignores or blocks itself. (glibc's
// posix_spawn leaves its own two signals, 32 and 33, ignored in the child.)
// The stand-in becomes the reader of its own status: a shell read from a
// child of its own may be caught blocking every signal around the fork.
TEST(FullWaveCheckRow, EngineStartsWithDefaultSignals) {
    const CheckFolder folder;
    folder.stand_in("exec grep -E '^Sig(Blk|Ign):' /proc/self/status > \"$TMPDIR/../signals\"");
    Launch launch = folder.piped({"--check"});
    launch.input = Stream::pipe;
    launch.input_script = "50\n10\n0.0641\n7.15\n4\n";
    PtySession session(launch);
    EXPECT_EQ(session.wait_exit(Millis{10000}), ExitStatus::exited(0));
    std::ifstream in(folder.file("signals"));
    std::string name, blocked, ignored;
    ASSERT_TRUE(in >> name >> blocked >> name >> ignored);
    constexpr unsigned long long glibc_own = (1ull << 31) | (1ull << 32);
    EXPECT_EQ(std::stoull(blocked, nullptr, 16), 0u) << blocked;
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & ~glibc_own, 0u) << ignored;
}

}  // namespace
}  // namespace dipcalc::e2e
