#include "terminal/output/printer_echo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fake_system_calls.h"
#include "recording_display.h"
#include "terminal/piped_device.h"

namespace dipcalc {
namespace {

// A directory with stub printer programs, put first on PATH.
class StubPrinters {
public:
    StubPrinters() {
        char pattern[] = "/tmp/dipcalc-lp-XXXXXX";
        dir_ = mkdtemp(pattern);
        received_ = dir_ + "/received";
        write("lp", "#!/bin/sh\ncat > '" + received_ + "'\n");
        write("failing-lp", "#!/bin/sh\ncat > /dev/null\nexit 1\n");
        write("refusing-lp", "#!/bin/sh\nexit 2\n");
        old_path_ = std::getenv("PATH");
        setenv("PATH", (dir_ + ":" + old_path_).c_str(), 1);
        std::signal(SIGPIPE, SIG_IGN);  // as the program has it: a broken pipe shows as EPIPE
    }
    ~StubPrinters() {
        setenv("PATH", old_path_.c_str(), 1);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::string received() const {
        std::ifstream in(received_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    void write(const std::string& name, const std::string& script) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path) << script;
        chmod(path.c_str(), 0755);
    }
    std::string dir_;
    std::string received_;
    std::string old_path_;
};

TEST(PrinterEcho, ScreenOutputGoesToLpWithCrLfLineEnds) {
    StubPrinters stubs;
    PrinterEcho printer;  // "lp", found on PATH
    TextScreen screen;
    screen.set_listener(&printer);
    screen.print_line("before");  // echo is off: nothing printed
    ASSERT_TRUE(printer.start());
    screen.set_color(15, 4);
    screen.print_line("A\xC4" "B");
    screen.print_text(std::string(80, 'x'));
    screen.print_text("y");  // the wrap is a line end too
    screen.clear_screen();   // not a character: nothing printed
    printer.write_plain("\r\nOverflow\r\n*Break*\n");
    EXPECT_TRUE(printer.stop());
    EXPECT_EQ(stubs.received(),
              "A\xE2\x94\x80" "B\r\n" + std::string(80, 'x') + "\r\ny\r\nOverflow\r\n*Break*\r\n");
    screen.print_line("after");
    EXPECT_FALSE(printer.on());
}

struct FailureCase {
    const char* name;
    const char* program;
    bool starts;
};

const FailureCase failure_cases[] = {
    {"no such program", "no-such-lp-anywhere", false},
    {"exits with an error after reading", "failing-lp", true},
    {"exits at once: the pipe breaks", "refusing-lp", true},
};

TEST(PrinterEcho, FailuresAreDeviceFaults) {
    for (const FailureCase& c : failure_cases) {
        SCOPED_TRACE(c.name);
        StubPrinters stubs;
        PrinterEcho printer(c.program);
        ASSERT_EQ(printer.start(), c.starts);
        if (!c.starts) continue;
        printer.write_plain(std::string(70000, 'p') + "\r\n");  // more than a pipe holds
        EXPECT_FALSE(printer.stop());
    }
}

TEST(PrinterEcho, FailedEchoEndsTheProgramAtTheNextStep) {
    StubPrinters stubs;
    testing::FakeSystemCalls sys;
    testing::RecordingDisplay display;
    SignalWatch signals;
    TerminalSession session(sys, -1, nullptr);
    PrinterEcho printer("refusing-lp");
    ErrorSite step_site{0xAB, 0xCD};
    PipedDevice device({sys, display, signals, session, printer, step_site}, testing::FakeSystemCalls::input_fd);
    device.set_printer_echo(true);
    printer.write_plain(std::string(70000, 'p'));
    try {
        device.collect_input();
        ADD_FAILURE() << "no ending";
    } catch (const ProgramEnding& e) {
        EXPECT_EQ(e.kind, EndingKind::run_time_error);
        EXPECT_EQ(e.number, ErrorNumber::device_fault);
        EXPECT_EQ(e.site, step_site);
    }
}

TEST(PrinterEcho, PrinterThatCannotStartIsADeviceFault) {
    StubPrinters stubs;
    testing::FakeSystemCalls sys;
    testing::RecordingDisplay display;
    SignalWatch signals;
    TerminalSession session(sys, -1, nullptr);
    PrinterEcho printer("no-such-lp-anywhere");
    ErrorSite step_site;
    PipedDevice device({sys, display, signals, session, printer, step_site}, testing::FakeSystemCalls::input_fd);
    try {
        device.set_printer_echo(true);
        ADD_FAILURE() << "no ending";
    } catch (const ProgramEnding& e) {
        EXPECT_EQ(e.number, ErrorNumber::device_fault);
    }
}

}  // namespace
}  // namespace dipcalc
