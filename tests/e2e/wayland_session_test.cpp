#include "play_through.h"

#include <thread>

namespace e2e {
namespace {

// On a Wayland session without X11 the program shows no X window: it must still come up and
// keep running, its window created (the trace's first line) and never on Xwayland.
class WaylandSession : public PlayThrough {
protected:
    void expectRunningWithoutAnXWindow() {
        const bool created = pollUntil(
            [this] {
                const auto lines = traceLines();
                return (!lines.empty() && lines.front() == "create") || !tankProcess().running();
            },
            kStartPatience);
        ASSERT_TRUE(created && tankProcess().running())
            << "the program " << (tankProcess().running() ? "never created its window" : "ended")
            << "; its output is in " << artefact(".log");
        // Long enough for an X window to be mapped and managed, had one been made.
        std::this_thread::sleep_for(2s);
        EXPECT_TRUE(tankProcess().running()) << "the program ended; see " << artefact(".log");
        EXPECT_TRUE(desktop().managedWindowsOf(tankProcess().pid()).empty())
            << "the program showed an X window";
    }
};

// Guards the player's own choice: QT_QPA_PLATFORM=wayland wins over the X display.
TEST_F(WaylandSession, ThePlayersWaylandChoiceIsHonoured) {
    ASSERT_TRUE(launchTank({}, {{"QT_QPA_PLATFORM", "wayland"}}));
    expectRunningWithoutAnXWindow();
}

// Guards the choice without an X display: the program runs natively on Wayland instead of
// aborting.
TEST_F(WaylandSession, WithoutAnXDisplayItRunsNatively) {
    ASSERT_TRUE(launchTank({}, {{"DISPLAY", ""}, {"XAUTHORITY", ""}}));
    expectRunningWithoutAnXWindow();
}

} // namespace
} // namespace e2e
