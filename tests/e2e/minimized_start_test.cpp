#include "play_through.h"

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

// A way a player starts the program minimized.
struct MinimizedLaunch {
    const char* name;
    bool byLauncher; // Windows' own launcher's show command, else the "-iconic" argument
};

void PrintTo(const MinimizedLaunch& launch, std::ostream* out) {
    *out << launch.name;
}

std::string launchName(const ::testing::TestParamInfo<MinimizedLaunch>& info) {
    return info.param.name;
}

class MinimizedStart : public PlayThrough, public ::testing::WithParamInterface<MinimizedLaunch> {
protected:
    // The program's windows: the launcher's program is not our child, so there its class tells.
    std::vector<WindowId> programWindows() {
        return GetParam().byLauncher ? desktop().managedWindowsOfClass("tank.exe")
                                     : desktop().managedWindowsOf(tankProcess().pid());
    }
};

constexpr unsigned long kIconicState = 3; // WM_STATE's state for a window shown as an icon

// Guards the start minimized: the program runs (its form is made) but its window stays an icon
// that shows nothing, not even for a moment, and the start's picture comes only when the player
// brings the window up.
TEST_P(MinimizedStart, ShowsNoContentUntilRestored) {
    if (inBrowser()) {
        GTEST_SKIP() << "a page cannot be opened minimized: the browser shows the window, and "
                        "neither an argument nor a launcher's show command reaches the page";
    }
    const MinimizedLaunch& launch = GetParam();
    ASSERT_TRUE(launch.byLauncher ? launchTankWith(launcher().commandMinimizedByLauncher())
                                  : launchTank({"-iconic"}));
    WindowId window = 0;
    ASSERT_TRUE(pollUntil(
                    [&] {
                        const auto windows = programWindows();
                        window = windows.empty() ? 0 : windows.front();
                        return window != 0 || !tankProcess().running();
                    },
                    kStartPatience) &&
                window != 0)
        << "the program's window was never taken on by the window manager";
    ASSERT_TRUE(pollUntil(
        [&] {
            const auto lines = traceLines();
            return std::find(lines.begin(), lines.end(), "create") != lines.end();
        },
        kStartPatience))
        << "the program did not make its form";

    // A window that showed its content for a moment would be viewable at some poll: watch for a
    // second after the form is made.
    bool everViewable = false;
    std::vector<unsigned long> state;
    pollUntil(
        [&] {
            everViewable = everViewable || desktop().clientRect(window).has_value();
            state = desktop().longs(window, "WM_STATE");
            return false;
        },
        1s, 5ms);
    EXPECT_FALSE(everViewable) << "the minimized window was on screen";
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(state[0], kIconicState);
    EXPECT_TRUE(desktop().hasState(window, "_NET_WM_STATE_HIDDEN"));
    EXPECT_TRUE(tankProcess().running());

    desktop().activate(window);
    ASSERT_TRUE(pollUntil([&] { return desktop().clientRect(window).has_value(); }, kPatience))
        << "the window did not come up";
    watch(window);
    EXPECT_TRUE(waitForOnly({tank(Facing::up, 8, 56)}));

    // Closed, the program ends well (the launcher hands on its exit code).
    desktop().askToClose(window);
    EXPECT_TRUE(tankProcess().waitForExit(kPatience)) << "the program is still running";
    EXPECT_EQ(tankProcess().exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Launches, MinimizedStart,
                         ::testing::Values(MinimizedLaunch{"iconic_argument", false},
                                           MinimizedLaunch{"launcher_show_command", true}),
                         launchName);

} // namespace
} // namespace e2e
