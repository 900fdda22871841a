// Printer echo: Ctrl+PrtSc (sent by a kitty-keyboard terminal) switches a
// copy of the console output to the system's printer, `lp`. Stub printers on
// PATH record what they are sent, or fail.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <sstream>

#include "calculator_session.h"
#include "pty_session.h"
#include "screen_assertions.h"
#include "stub_folder.h"

namespace dipcalc::e2e {
namespace {

const char* const ctrl_print_screen = "\x1b[57361;5u";

Launch kitty_terminal_with_path(const std::string& path) {
    Launch launch;
    launch.replies = Replies::kitty;
    launch.extra_environment = {"PATH=" + path};
    return launch;
}

TEST(PrinterEcho, CopiesTheConsoleOutputWhileOn) {
    StubFolder stub;
    stub.add_program("lp", "cat > '" + (stub.path() / "printed").string() + "'");
    PtySession session(kitty_terminal_with_path(stub.path().string() + ":/usr/bin:/bin"));
    ASSERT_TRUE(wait_until_ready(session));
    type_silent_key(session, ctrl_print_screen);
    type_keys(session, {"50\r"});
    type_silent_key(session, ctrl_print_screen);
    type_keys(session, {"10\r", "0.0641\r", "7.15\r", "4\r"});
    ASSERT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(terminal_given_back(session));

    std::string printed = stub.read("printed");
    EXPECT_NE(printed.find("50\r\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("B = LENGTH IN FEET"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("0.0641"), std::string::npos) << "typed after echo was switched off:\n" << printed;
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << "no escape sequence reaches the printer";
}

// Waits until the stub has written `name`, within a deadline; its content.
std::string wait_for_file(const StubFolder& stub, const std::string& name) {
    const auto give_up = std::chrono::steady_clock::now() + wait_limit;
    std::string content;
    while ((content = stub.read(name)).empty() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(Millis{5});
    return content;
}

// A printer program that never ends (a spooler that hangs): switching the
// echo off does not wait for it, keys and the ending go on, and it is left
// running with its input closed.
TEST(PrinterEcho, APrinterThatNeverEndsDoesNotHoldTheProgram) {
    StubFolder stub;
    const std::string dir = stub.path().string();
    stub.add_program("lp", "echo $$ > '" + dir + "/pid'; cat > /dev/null; echo closed > '" + dir +
                               "/input-closed'; exec sleep 600");
    PtySession session(kitty_terminal_with_path(dir + ":/usr/bin:/bin"));
    ASSERT_TRUE(wait_until_ready(session));
    type_silent_key(session, ctrl_print_screen);
    type_keys(session, {"50\r"});
    type_silent_key(session, ctrl_print_screen);
    type_keys(session, {"10\r", "0.0641\r", "7.15\r", "4\r"});
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_TRUE(terminal_given_back(session));
    EXPECT_EQ(wait_for_file(stub, "input-closed"), "closed\n");
    const pid_t printer = static_cast<pid_t>(std::stol(wait_for_file(stub, "pid")));
    EXPECT_EQ(kill(printer, 0), 0) << "left to finish on its own";
    kill(printer, SIGKILL);
}

// The program leads its terminal's session (xterm -e, exec, ssh): its end
// hangs up the terminal's foreground group. A job handed over is printed all
// the same, by a printer program still at work then.
TEST(PrinterEcho, AJobHandedOverOutlivesTheProgramsSession) {
    StubFolder stub;
    const std::string dir = stub.path().string();
    stub.add_program("lp", "cat > /dev/null; sleep 0.5; echo printed > '" + dir + "/printed'");
    PtySession session(kitty_terminal_with_path(dir + ":/usr/bin:/bin"));
    ASSERT_TRUE(wait_until_ready(session));
    type_silent_key(session, ctrl_print_screen);
    type_keys(session, then(typical_entries, {"4\r"}));
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    EXPECT_EQ(wait_for_file(stub, "printed"), "printed\n");
}

// A printer program that reads slowly: from a pipe of one page (4 KiB), whose
// room shows only once the page is read to its end, it takes 5 bytes twice
// a second for three seconds, then everything. A line of the screen would
// take it six seconds: the program sees it still reading by the bytes it
// takes, and waits on.
TEST(PrinterEcho, APrinterThatReadsSlowlyIsStillReading) {
    StubFolder stub;
    const std::string dir = stub.path().string();
    stub.add_program("lp", "exec perl -e 'fcntl(STDIN, 1031, 4096) or die; open(my $f, \">\", \"" + dir +
                               "/printed\"); my $b;"
                               " for (1 .. 6) { sysread(STDIN, $b, 5); print $f $b; select(undef, undef, undef, 0.5) }"
                               " while (sysread(STDIN, $b, 65536)) { print $f $b }'");
    PtySession session(kitty_terminal_with_path(dir + ":/usr/bin:/bin"));
    ASSERT_TRUE(wait_until_ready(session));
    type_silent_key(session, ctrl_print_screen);
    session.type("50\r10\r0.0641\r7.15\r4\r");
    EXPECT_EQ(session.wait_exit(Millis{10000}), ExitStatus::exited(0))
        << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_FALSE(session.screen_contains("Device timeout"));
    const auto give_up = std::chrono::steady_clock::now() + wait_limit;
    while (stub.read("printed").find("7.15\r\n") == std::string::npos && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(Millis{20});
    EXPECT_NE(stub.read("printed").find("7.15\r\n"), std::string::npos) << "the whole job taken";
}

// Keys typed while the program waits for a printer that takes nothing (its
// pipe of one page is full after the first line): a break is a break, and
// the printer key switches the echo off; neither waits for Device timeout.
struct KeyInAPrinterWait {
    const char* name;
    const char* key;
    ExitStatus status;
    const char* shown;  // on the screen at the end
};

DIPCALC_E2E_PRINTS_NAME(KeyInAPrinterWait)

const KeyInAPrinterWait keys_in_printer_waits[] = {
    {"ABreakIsABreak", "\x03", ExitStatus::signalled(SIGINT), "*Break*"},
    {"ThePrinterKeySwitchesTheEchoOff", ctrl_print_screen, ExitStatus::exited(0), "PROGRAM COMPLETED"},
};

class KeyInAPrinterWaitTest : public ::testing::TestWithParam<KeyInAPrinterWait> {};

TEST_P(KeyInAPrinterWaitTest, ActsAtOnce) {
    StubFolder stub;
    stub.add_program("lp", "exec perl -e 'fcntl(STDIN, 1031, 4096) or die; sleep 30'");
    PtySession session(kitty_terminal_with_path(stub.path().string() + ":/usr/bin:/bin"));
    ASSERT_TRUE(wait_until_ready(session));
    type_silent_key(session, ctrl_print_screen);
    session.type("50\r");
    session.wait_quiet(Millis{300});
    session.type(GetParam().key);
    session.wait_quiet(Millis{300});
    if (GetParam().status == ExitStatus::exited(0)) type_keys(session, {"10\r", "0.0641\r", "7.15\r", "4\r"});
    EXPECT_EQ(press_until_end(session), GetParam().status);
    EXPECT_FALSE(session.screen_contains("Device timeout")) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_TRUE(session.screen_contains(GetParam().shown)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, KeyInAPrinterWaitTest, ::testing::ValuesIn(keys_in_printer_waits),
                         [](const auto& info) { return std::string(info.param.name); });

// The printer program is a program of its own: nothing the calculator
// ignores (SIGPIPE) or blocks reaches it.
TEST(PrinterEcho, ThePrinterStartsWithDefaultSignals) {
    StubFolder stub;
    const std::string dir = stub.path().string();
    // Read by the shell's own builtins before it starts anything: the shell
    // blocks signals of its own while it starts a command.
    stub.add_program("lp", "while read -r key value; do case $key in SigBlk:|SigIgn:) echo \"$key $value\";; esac; "
                           "done < /proc/$$/status > '" + dir + "/signals'; cat > /dev/null");
    PtySession session(kitty_terminal_with_path(dir + ":/usr/bin:/bin"));
    ASSERT_TRUE(wait_until_ready(session));
    type_silent_key(session, ctrl_print_screen);
    type_keys(session, then(typical_entries, {"4\r"}));
    EXPECT_EQ(session.wait_exit(), ExitStatus::exited(0));
    std::istringstream status(wait_for_file(stub, "signals"));
    std::string blocked_label, blocked, ignored_label, ignored;
    status >> blocked_label >> blocked >> ignored_label >> ignored;
    ASSERT_EQ(blocked_label + ignored_label, "SigBlk:SigIgn:") << status.str();
    // Signals 1 to 31; the C library keeps the ones above for itself.
    constexpr unsigned long long standard_signals = 0x7FFFFFFF;
    EXPECT_EQ(std::stoull(blocked, nullptr, 16) & standard_signals, 0u) << "blocked: " << blocked;
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & standard_signals, 0u) << "ignored: " << ignored;
}

struct BrokenPrinter {
    const char* name;
    const char* script;  // the stub lp, or nullptr for no lp on PATH at all
};

DIPCALC_E2E_PRINTS_NAME(BrokenPrinter)

const BrokenPrinter broken_printers[] = {
    {"PrinterFails", "exit 1"},
    {"PrinterClosesItsInput", "exec 0<&-; sleep 1; exit 0"},
    {"NoPrinterProgram", nullptr},
};

class BrokenPrinterTest : public ::testing::TestWithParam<BrokenPrinter> {};

TEST_P(BrokenPrinterTest, EndsWithADeviceError) {
    const BrokenPrinter& c = GetParam();
    StubFolder stub;
    if (c.script != nullptr) stub.add_program("lp", c.script);
    PtySession session(kitty_terminal_with_path(stub.path().string()));
    ASSERT_TRUE(wait_until_ready(session));
    // The failure ends the program at the next step boundary or key wait:
    // at once, or once the echoed entry has been written.
    type_silent_key(session, ctrl_print_screen);
    session.type("50\r");
    ASSERT_TRUE(session.wait_for_text(key_wait_text)) << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_TRUE(session.screen_contains("Device fault in line No line number in module DIPCALC  at address ") ||
                session.screen_contains("Device I/O error in line No line number in module DIPCALC  at address "))
        << screen_as_fixture(session.screen(), ColorMode::ansi16);
    EXPECT_EQ(press_until_end(session), ExitStatus::exited(1));
    EXPECT_TRUE(terminal_given_back(session));
}

INSTANTIATE_TEST_SUITE_P(Dipcalc, BrokenPrinterTest, ::testing::ValuesIn(broken_printers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dipcalc::e2e
