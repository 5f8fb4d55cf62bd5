#include "window_fixture.h"

#include "widgets/win32/win32_timers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace widgets::win32::testing {
namespace {

struct RateCase {
    const char* name;
    std::vector<std::int64_t> gapsUs; // repeated for as many ticks as asked
    int ticks;
    std::vector<std::pair<int, TickReport>> reports; // the tick that gives each, counted from 1
};

const RateCase kRateCases[] = {
    {"no report before a second has passed", {10'000}, 99, {}},
    {"a steady 10 ms, counted afresh after each report",
     {10'000},
     200,
     {{100, {100, 10'000}}, {200, {100, 10'000}}}},
    {"Windows' default timer resolution", {15'625}, 64, {{64, {64, 15'625}}}},
    {"uneven ticks of the default resolution", {15'000, 16'000}, 65, {{65, {65, 16'000}}}},
    {"a late tick and one that catches up", {15'800, 4'200}, 100, {{100, {100, 15'800}}}},
    {"a timer that stalls", {10'000, 10'000, 10'000, 970'000}, 4, {{4, {4, 970'000}}}},
};

// Guards the rate that the trace reports: ticks counted over the second since the count began,
// the longest gap between two of them, and a fresh count after each report.
TEST(TickRate, ReportsTheRateAndLongestGapOfEachSecond) {
    for (const RateCase& rateCase : kRateCases) {
        SCOPED_TRACE(rateCase.name);
        const std::int64_t start = 5'000'000;
        TickRate rate(start);
        std::int64_t now = start;
        std::vector<std::pair<int, TickReport>> reports;
        for (int tick = 1; tick <= rateCase.ticks; ++tick) {
            now += rateCase.gapsUs[static_cast<std::size_t>(tick - 1) % rateCase.gapsUs.size()];
            if (const auto report = rate.tick(now)) {
                reports.emplace_back(tick, *report);
            }
        }
        EXPECT_EQ(reports, rateCase.reports);
    }
}

// A loop of Windows' own that the program does not run: how to enter it and how to end it.
struct ModalLoop {
    const char* name;
    std::function<void(HWND)> enter;
    std::function<void(HWND)> end;
};

POINT thumbOfTheHorizontalBar(HWND window) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    GetScrollBarInfo(window, static_cast<LONG>(OBJID_HSCROLL), &info);
    // The thumb's ends are counted from the bar's left end.
    return {info.rcScrollBar.left + (info.xyThumbTop + info.xyThumbBottom) / 2,
            (info.rcScrollBar.top + info.rcScrollBar.bottom) / 2};
}

POINT middleOfTheCaption(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return {(frame.left + frame.right) / 2,
            frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
}

// The left button as the thread's key state has it. A drag's move loop ends once the button is
// up (Wine 10's looks after every message it hands out), so it is held while the loop runs.
void setLeftButton(bool down) {
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_LBUTTON] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

const ModalLoop kModalLoops[] = {
    {"the error box",
     [](HWND window) { MessageBoxW(window, L"Not enough timers available", L"Tank", MB_OK); },
     [](HWND window) { PostMessageW(GetLastActivePopup(window), WM_COMMAND, IDOK, 0); }},
    {"the move loop of a drag of the caption",
     [](HWND window) {
         const POINT caption = middleOfTheCaption(window);
         setLeftButton(true);
         SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(caption.x, caption.y));
         setLeftButton(false);
     },
     [](HWND window) { PostMessageW(window, WM_LBUTTONUP, 0, 0); }},
    {"a scroll bar's drag",
     [](HWND window) {
         const POINT thumb = thumbOfTheHorizontalBar(window);
         // As a press of the mouse's button there begins it.
         SendMessageW(window, WM_NCLBUTTONDOWN, HTHSCROLL, MAKELPARAM(thumb.x, thumb.y));
     },
     [](HWND window) { PostMessageW(window, WM_LBUTTONUP, 0, 0); }},
};

constexpr UINT_PTR kFailsafeTimer = 0x7A4E;

// Ends whichever loop is running when the ticks that should end it never come.
void CALLBACK endEveryLoop(HWND window, UINT, UINT_PTR, DWORD) {
    KillTimer(window, kFailsafeTimer);
    for (const ModalLoop& loop : kModalLoops) {
        loop.end(window);
    }
}

using SystemTimers = WindowTest;

// Guards the ticks inside loops that Windows runs, not the program: the error box's, the move
// loop's (as a drag of the caption runs it) and a scroll bar drag's. A timer that only the
// program's own loop waited for would stop there.
TEST_F(SystemTimers, TickInsideTheLoopsOfWindowsOwn) {
    showRestored();
    native_->setScrollBars({{true, 1000, 300, 8}, {false, 0, 250, 8}});
    settle();
    for (const ModalLoop& loop : kModalLoops) {
        SCOPED_TRACE(loop.name);
        Ticks ticks;
        bool inside = false;
        int ticksInside = 0;
        ticks.onTick = [&] {
            if (inside && ++ticksInside == 5) {
                loop.end(handle());
            }
        };
        auto timer = widgets_.startTimer(10, ticks);
        ASSERT_NE(timer, nullptr);
        SetTimer(handle(), kFailsafeTimer, 5000, &endEveryLoop);
        inside = true;
        loop.enter(handle());
        inside = false;
        KillTimer(handle(), kFailsafeTimer);
        EXPECT_GE(ticksInside, 5);
        timer.reset();
        settle();
    }
}

// Guards against a burst after a busy spell: ticks that fall due while the thread handles no
// message are merged into one, as Windows merges WM_TIMER, instead of piling up in the queue.
TEST_F(SystemTimers, TicksThatFallDueWhileTheThreadIsBusyAreMerged) {
    Ticks ticks;
    auto timer = widgets_.startTimer(10, ticks);
    ASSERT_TRUE(settleUntil([&] { return ticks.count >= 1; }));
    Sleep(200); // twenty periods
    const int before = ticks.count;
    settle();
    EXPECT_LT(ticks.count - before, 5);
}

// Guards the tick rate in the trace: a running timer writes its rate and its longest gap there
// once a second, not at every tick, so that a run on a real machine shows how its ticks come.
TEST(TimerTrace, ATimerWritesItsRateOnceASecond) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "tank-timers-test.trace";
    std::filesystem::remove(path);
    const std::string setting = "TANK_TRACE=" + path.string();
    _putenv(setting.c_str());
    components::Trace trace = components::Trace::fromEnvironment();
    _putenv("TANK_TRACE=");
    ASSERT_TRUE(trace.enabled());

    std::vector<std::string> lines;
    const auto start = std::chrono::steady_clock::now();
    {
        Win32Timers timers(GetModuleHandleW(nullptr), std::move(trace));
        Ticks ticks;
        auto timer = timers.start(10, ticks);
        ASSERT_NE(timer, nullptr);
        const auto readLines = [&] {
            lines.clear();
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);) {
                lines.push_back(line);
            }
            return lines;
        };
        ASSERT_TRUE(settleUntil([&] { return readLines().size() >= 2; }));
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 2U);
    const auto value = [](const std::string& line, const std::string& what) -> std::optional<int> {
        if (line.rfind(what + " ", 0) != 0) {
            return std::nullopt;
        }
        return std::atoi(line.c_str() + what.size() + 1);
    };
    const auto rate = value(lines[0], "ticks/s");
    const auto gap = value(lines[1], "ticks gap max us");
    ASSERT_TRUE(rate.has_value()) << lines[0];
    ASSERT_TRUE(gap.has_value()) << lines[1];
    EXPECT_GT(*rate, 0);
    EXPECT_GT(*gap, 0);
}

} // namespace
} // namespace widgets::win32::testing
