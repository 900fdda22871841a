#include "browser/run_in_page.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/endings.h"
#include "fake_page_bridge.h"

namespace dipcalc {
namespace {

const ErrorSite site{0x0D10, 0x002A};

TEST(RunInPage, AnEndingWhilePausedTakesOneKeyPress) {
    testing::FakePage& page = testing::fresh_fake_page();
    page.later.push_back("k");  // the only key there is: a second wait throws
    const int status = run_in_page([](Console& console) {
        console.device.set_pause_mode(true);  // paused, as a Pause key leaves it
        raise_error(ErrorNumber::device_fault, site);
    });
    EXPECT_EQ(status, 1);
    EXPECT_NE(page.written.find("Hit any key to return to system"), std::string::npos);
    EXPECT_EQ(page.ended, 1);
}

TEST(RunInPage, TheEndingsReportGoesToThePrintJob) {
    testing::FakePage& page = testing::fresh_fake_page();
    page.later.push_back("k");
    run_in_page([](Console& console) {
        console.device.set_printer_echo(true);
        raise_error(ErrorNumber::division_by_zero, site);
    });
    ASSERT_EQ(page.print_jobs.size(), 1U) << "the job offered at the end";
    EXPECT_NE(page.print_jobs[0].find("Division by zero"), std::string::npos) << page.print_jobs[0];
    EXPECT_NE(page.print_jobs[0].find("Hit any key"), std::string::npos);
}

// The page's memory is fixed: a print job past its bound is a printer that
// takes no more, said when the echo is switched off as on the other hosts.
TEST(RunInPage, APrintJobPastItsBoundIsADeviceFault) {
    testing::FakePage& page = testing::fresh_fake_page();
    page.later.push_back("k");
    const int status = run_in_page([](Console& console) {
        console.device.set_printer_echo(true);
        const std::string line(79, 'x');
        for (int i = 0; i < 20000; ++i) console.screen.print_line(line);
        console.device.set_printer_echo(false);
    });
    EXPECT_EQ(status, 1);
    EXPECT_NE(page.written.find("Device fault"), std::string::npos);
}

}  // namespace
}  // namespace dipcalc
