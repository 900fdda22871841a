#include "windows/check_in_console.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace dipcalc {
namespace {

// The handle value the next new handle gets: the lowest free one, so a
// handle left open by the code run in between moves it on.
HANDLE next_handle() {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(event);
    return event;
}

// A check leaves no handle of its own behind (its break event), however
// often it runs. No nec2c.exe is beside the tests: each check ends at once.
TEST(CheckInConsole, AChecksHandlesAreClosedWhenItEnds) {
    const char* const argv[] = {"dipcalc", "check", "50", "10", "0.0641", "7.15"};
    EXPECT_EQ(check_in_console(6, argv), 1) << "nec2c.exe is not beside the tests";
    const HANDLE before = next_handle();
    ASSERT_NE(before, nullptr);
    for (int i = 0; i < 3; ++i) {
        check_in_console(6, argv);
        EXPECT_EQ(next_handle(), before) << "after check " << i + 1;
    }
}

}  // namespace
}  // namespace dipcalc
