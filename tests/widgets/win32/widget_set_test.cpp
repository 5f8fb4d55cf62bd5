#include "window_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace widgets::win32::testing {
namespace {

bool quitPending() {
    MSG message{};
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

using WidgetSet = WindowTest;

// Guards the timers: ticks come at their period through the thread's own loop, and stop when
// the timer goes.
TEST_F(WidgetSet, TimersTickUntilTheyGo) {
    Ticks ticks;
    const auto start = std::chrono::steady_clock::now();
    auto timer = widgets_.startTimer(10, ticks);
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(settleUntil([&] { return ticks.count >= 5; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    timer.reset();
    const int count = ticks.count;
    settleUntil([] { return false; }, std::chrono::milliseconds(60));
    EXPECT_EQ(ticks.count, count) << "a tick after the timer went";
}

// Guards a timer stopped from inside its own tick, as a shell's handler stops its timer.
TEST_F(WidgetSet, ATimerCanGoFromInsideItsOwnTick) {
    Ticks ticks;
    std::unique_ptr<components::SystemTimer> timer = widgets_.startTimer(10, ticks);
    ticks.onTick = [&] { timer.reset(); };
    ASSERT_TRUE(settleUntil([&] { return ticks.count >= 1; }));
    settleUntil([] { return false; }, std::chrono::milliseconds(60));
    EXPECT_EQ(ticks.count, 1);
}

// Guards ticks inside a modal loop (an error box's, a bar's drag): a timer whose handler is
// still running does not tick again inside it, while the other timers go on ticking.
TEST_F(WidgetSet, ATickIsNotHandledAgainWhileItsHandlerRuns) {
    Ticks slow;
    Ticks other;
    int depth = 0;
    int deepest = 0;
    int othersInside = 0;
    slow.onTick = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (slow.count == 1) {
            const int before = other.count;
            // A loop of its own, as MessageBox runs one.
            settleUntil([] { return false; }, std::chrono::milliseconds(150));
            othersInside = other.count - before;
        }
        --depth;
    };
    auto slowTimer = widgets_.startTimer(10, slow);
    auto otherTimer = widgets_.startTimer(10, other);
    ASSERT_TRUE(settleUntil([&] { return slow.count >= 3; }));
    EXPECT_EQ(deepest, 1) << "the slow timer's handler was entered again";
    EXPECT_GE(othersInside, 3) << "the other timer stopped ticking inside the loop";
}

// Guards the close while the error box is open: the window can still be closed, the components'
// quit ends the box's loop, and the end reaches the loop outside too. Meanwhile the box has the
// keyboard, and the ticks go on.
TEST_F(WidgetSet, ClosingTheWindowEndsTheErrorBoxAndTheLoopOutside) {
    showRestored();
    events_.whenClosed = [this] { widgets_.quit(); };
    Ticks ticks;
    bool enabledMeanwhile = false;
    ticks.onTick = [&] {
        if (ticks.count == 5) {
            enabledMeanwhile = IsWindowEnabled(handle()) != FALSE;
            SendMessageW(handle(), WM_CHAR, 'w', 1);
            // As Wine passes on the window manager's close.
            PostMessageW(handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        if (ticks.count == 300) {
            // The close never got through: the box's OK ends it, so that the test fails
            // instead of waiting for ever.
            PostMessageW(GetLastActivePopup(handle()), WM_COMMAND, IDOK, 0);
        }
    };
    auto timer = widgets_.startTimer(10, ticks);
    widgets_.showErrorBox(native_.get(), "Tank", "Not enough timers available");
    EXPECT_EQ(events_.closes, 1);
    EXPECT_TRUE(enabledMeanwhile);
    EXPECT_EQ(events_.typed, "");
    EXPECT_TRUE(quitPending()) << "the loop outside the box would go on";
    EXPECT_TRUE(IsWindow(handle()));
}

// Guards quit with no box open: the running loop ends.
TEST_F(WidgetSet, QuitEndsTheMessageLoop) {
    Ticks ticks;
    ticks.onTick = [&] {
        if (ticks.count == 3) {
            widgets_.quit();
        }
    };
    auto timer = widgets_.startTimer(10, ticks);
    widgets_.runMessageLoop();
    EXPECT_EQ(ticks.count, 3);
}

// Guards the screen's density: the tests' Wine prefix gives the screen 120 pixels per inch.
TEST_F(WidgetSet, ReadsTheScreensDensity) {
    EXPECT_EQ(widgets_.screenPixelsPerInch(), 120);
}

// Guards the desktop's colours: the active border's as the desktop has it now, and the window
// hearing of a change.
TEST_F(WidgetSet, FollowsTheActiveBordersColour) {
    showRestored();
    const int element = COLOR_ACTIVEBORDER;
    const COLORREF before = GetSysColor(element);
    const COLORREF changed = RGB(180, 170, 160) == before ? RGB(10, 20, 30) : RGB(180, 170, 160);
    SetSysColors(1, &element, &changed);
    settle();
    EXPECT_EQ(widgets_.systemColour(components::SystemColour::activeBorder),
              (sprites::Rgb{GetRValue(changed), GetGValue(changed), GetBValue(changed)}));
    EXPECT_GE(events_.colourChanges, 1);
    SetSysColors(1, &element, &before);
    settle();
    EXPECT_EQ(widgets_.systemColour(components::SystemColour::activeBorder),
              (sprites::Rgb{GetRValue(before), GetGValue(before), GetBValue(before)}));
}

// Guards the program's path, the source of the application's title.
TEST(ProgramPath, IsTheRunningFilesFullPath) {
    const std::string path = Win32WidgetSet::programPath();
    EXPECT_NE(path.find(":\\"), std::string::npos) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".exe") << path;
}

} // namespace
} // namespace widgets::win32::testing
