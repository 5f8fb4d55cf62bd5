#include "play_through.h"

#include <X11/keysym.h>

namespace e2e {
namespace {

using TankWindow = PlayThrough;

bool showsNoText(const std::optional<std::string>& title) {
    return !title || title->find_first_not_of(' ') == std::string::npos;
}

// Guards what the desktop shows of the program: an empty title bar, the application's title as
// window class, and an icon of its own (openbox would put in its own 48 × 48 one otherwise).
TEST_F(TankWindow, TitleBarIsEmptyClassIsTheTitleAndIconIsSet) {
    ASSERT_TRUE(startTank());
    const auto name = desktop().text(window(), "_NET_WM_NAME");
    const auto legacyName = desktop().text(window(), "WM_NAME");
    EXPECT_TRUE(showsNoText(name)) << "_NET_WM_NAME is \"" << name.value_or("") << "\"";
    EXPECT_TRUE(showsNoText(legacyName)) << "WM_NAME is \"" << legacyName.value_or("") << "\"";

    const auto windowClass = desktop().text(window(), "WM_CLASS");
    ASSERT_TRUE(windowClass);
    // Instance name, then class name, each ended by a zero byte.
    const std::string className = windowClass->substr(windowClass->find('\0') + 1);
    EXPECT_EQ(className, std::string("tank", 5));

    const auto icon = desktop().longs(window(), "_NET_WM_ICON");
    bool has32 = false;
    for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + icon[at] * icon[at + 1]) {
        has32 = has32 || (icon[at] == 32 && icon[at + 1] == 32);
    }
    EXPECT_TRUE(has32) << "_NET_WM_ICON has " << icon.size() << " items and no 32 x 32 image";
}

// Guards the restored window's place and size, frame included, and maximizing it again.
TEST_F(TankWindow, RestoresToItsStoredFrameAndMaximizesAgain) {
    ASSERT_TRUE(startTank());
    desktop().setMaximized(window(), false);
    const Rect stored{197, 117, 696, 480};
    std::optional<Rect> frame;
    const bool restored = pollUntil(
        [&] {
            frame = desktop().frameRect(window());
            return frame == stored && !desktop().hasState(window(), "_NET_WM_STATE_MAXIMIZED_VERT");
        },
        kPatience);
    EXPECT_TRUE(restored) << "the restored frame is at " << describe(frame);
    EXPECT_TRUE(waitForOnly({tank(Facing::up, 8, 56)}));

    desktop().setMaximized(window(), true);
    const Rect screen{0, 0, Desktop::kWidth, Desktop::kHeight};
    const bool maximized = pollUntil(
        [&] {
            frame = desktop().frameRect(window());
            return frame == screen;
        },
        kPatience);
    EXPECT_TRUE(maximized) << "the maximized frame is at " << describe(frame);
}

// Restores the window and waits until the window manager has put it somewhere near its stored
// place: the exact frame is the business of the test above.
bool restore(Desktop& desktop, WindowId window) {
    desktop.setMaximized(window, false);
    return pollUntil(
        [&] {
            const auto frame = desktop.frameRect(window);
            return frame && frame->y > 100 && frame->y < 130 &&
                   !desktop.hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT");
        },
        kPatience);
}

// Guards the window's own top as the game reads it: restored near top 117, a shot up from the
// start (tank top 56, above the window's top in screen terms) is held back at once.
TEST_F(TankWindow, RestoredWindowHoldsAShotUpFromTheStart) {
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(restore(desktop(), window()));
    ASSERT_TRUE(type(" "));
    // A shot that is held back is a thing that does not happen: watch for 30 tick periods.
    Scene scene;
    const bool shellSeen = pollUntil(
        [&] {
            scene = look();
            return !scene.ofKind(Kind::shell).empty();
        },
        300ms, 20ms);
    EXPECT_FALSE(shellSeen) << "a shell flew: " << describe(scene);
    EXPECT_EQ(traceLines().back(), "key 32") << "the shell's timer ticked";
}

// Guards a shot in the restored window, and keeps a picture of the window with its frame while
// the shell flies (the project's screenshot is made from it).
TEST_F(TankWindow, RestoredWindowShowsAShotInFlight) {
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(restore(desktop(), window()));
    ASSERT_TRUE(type("dddddddd "));
    const Found tankSeen = tank(Facing::right, 44, 56);
    ASSERT_TRUE(waitForScene(
        [&](const Scene& scene) {
            const auto shells = scene.ofKind(Kind::shell);
            return scene.ofKind(Kind::tank) == std::vector<Found>{tankSeen} && shells.size() == 1 &&
                   shells[0].facing == Facing::right && shells[0].box.y == 76 &&
                   shells[0].box.x >= 300;
        },
        describe(tankSeen) + " and a shell flying right past x 300"));
    const auto frame = desktop().frameRect(window());
    ASSERT_TRUE(frame);
    const Image picture = desktop().capture(desktop().root(), *frame);
    EXPECT_TRUE(savePng(picture, artefact(".window.png")));
}

// Guards the end: Alt+F4 closes the window while a shell flies, and the program ends well.
TEST_F(TankWindow, AltF4WhileAShellFliesEndsTheProgramWithCodeZero) {
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(type("d "));
    ASSERT_TRUE(waitForScene([](const Scene& scene) { return !scene.ofKind(Kind::shell).empty(); },
                             "a shell flying"));
    desktop().press(XK_Alt_L);
    desktop().tap(XK_F4);
    desktop().release(XK_Alt_L);
    if (!tankProcess().waitForExit(kPatience)) {
        // Tell a lost key from a refused close: ask the window to close as openbox would.
        const bool shown = desktop().clientRect(window()).has_value();
        desktop().askToClose(window());
        const bool closed = tankProcess().waitForExit(kPatience);
        FAIL() << "the program is still running after Alt+F4, its window "
               << (shown ? "still on screen" : "gone") << "; asked to close directly, it "
               << (closed ? "ended" : "went on running");
    }
    EXPECT_EQ(tankProcess().exitCode(), 0);
}

} // namespace
} // namespace e2e
