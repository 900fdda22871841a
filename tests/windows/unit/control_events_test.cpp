/*
 * Checks how console control events are sorted, counted and told apart from key events.
 * action_for() maps an event type to an action; ControlEvents counts breaks and interrupts in
 * handle() and signals wake(), and take() hands the counts over. BreakPresses decides whether an
 * arrival is a new press, since one Ctrl+Break may come both as a key event and as a control
 * event.
 */
#include "windows/control_events.h"

#include <gtest/gtest.h>

#include "fake_console.h"

namespace dipcalc {
namespace {

TEST(ControlEvents, WhatEachEventDoes) {
    const struct {
        DWORD type;
        ControlAction action;
    } rows[] = {
        {CTRL_BREAK_EVENT, ControlAction::break_key},  {CTRL_C_EVENT, ControlAction::interrupt},
        {CTRL_CLOSE_EVENT, ControlAction::end_now},    {CTRL_LOGOFF_EVENT, ControlAction::end_now},
        {CTRL_SHUTDOWN_EVENT, ControlAction::end_now}, {7, ControlAction::pass_on},
    };
    for (const auto& row : rows) EXPECT_EQ(action_for(row.type), row.action) << row.type;
}

TEST(ControlEvents, BreaksAndInterruptsAreCountedAndWakeTheWait) {
    ControlEvents events;
    ASSERT_TRUE(events.install());
    EXPECT_TRUE(events.handle(CTRL_BREAK_EVENT));
    EXPECT_TRUE(events.handle(CTRL_BREAK_EVENT));
    EXPECT_TRUE(events.handle(CTRL_C_EVENT));
    EXPECT_FALSE(events.handle(7)) << "an event of no meaning here goes to the next handler";
    // A timeout of 0 only looks at the handle: it must be signalled already by the calls to
    // handle() above.
    EXPECT_EQ(WaitForSingleObject(events.wake(), 0), WAIT_OBJECT_0);
    const ControlEvents::Taken taken = events.take();
    EXPECT_EQ(taken.breaks, 2);
    EXPECT_EQ(taken.interrupts, 1);
    // Taking the counts also clears them, so a break is not acted on twice.
    EXPECT_EQ(events.take().breaks, 0);
}

struct PressRow {
    const char* name;
    std::vector<std::pair<char, unsigned long long>> arrivals;  // 'k' key event, 'e' control event, at ms
    std::vector<bool> fresh;
};

// An arrival is the second half of a press only if the one before it was of the other kind, close
// in time and not yet paired. Key at 1000 and event at 1010 make one press, and the event at 1020
// is then new. A gap of 200 ms still pairs; one of 251 ms does not.
TEST(BreakPresses, OnePressArrivingTwiceIsOne) {
    const PressRow rows[] = {
        {"the key event alone", {{'k', 1000}}, {true}},
        {"the control event alone", {{'e', 1000}}, {true}},
        {"key then event of one press", {{'k', 1000}, {'e', 1010}}, {true, false}},
        {"event then key of one press", {{'e', 1000}, {'k', 1200}}, {true, false}},
        {"two presses a while apart, each arriving twice", {{'k', 1000}, {'e', 1001}, {'k', 2000}, {'e', 2002}},
         {true, false, true, false}},
        {"two key events close together are two presses", {{'k', 1000}, {'k', 1050}}, {true, true}},
        {"an event long after the key is a press of its own", {{'k', 1000}, {'e', 1000 + 251}}, {true, true}},
        {"a third arrival after a pair is new", {{'k', 1000}, {'e', 1010}, {'e', 1020}}, {true, false, true}},
    };
    for (const auto& row : rows) {
        // A new object for each row, as it remembers the last arrival and would carry it into the
        // next row's times.
        BreakPresses presses;
        std::vector<bool> fresh;
        for (const auto& [kind, at] : row.arrivals) fresh.push_back(kind == 'k' ? presses.key(at) : presses.event(at));
        EXPECT_EQ(fresh, row.fresh) << row.name;
    }
}

}  // namespace
}  // namespace dipcalc
