#include "play_through.h"

#include <X11/keysym.h>

#include <thread>

namespace e2e {
namespace {

class TankWindow : public PlayThrough {
protected:
    // Under Wine the window manager, not the program, places a restored window on an X desktop;
    // a browser's is placed by the browser and the window manager, never by the page.
    static bool placesRestoredWindowsWhereAsked() {
        return desktop().placesWindowsWhereAsked() && !underWine() && !inBrowser();
    }
    // Firefox in kiosk mode fills the screen and has no restored state to go to; MiniBrowser
    // leaves its full screen for one.
    static bool canBeRestored() {
        if (!inBrowser()) {
            return true;
        }
        const BrowserTraits& browser = traitsOf(launcher().browser());
        return !browser.fillsTheScreen || browser.leavesFullScreenByF11;
    }
};

constexpr const char* kFillsTheScreen =
    "Firefox's kiosk window fills the screen and is never restored";

bool showsNoText(const std::optional<std::string>& title) {
    return !title || title->find_first_not_of(' ') == std::string::npos;
}

// Guards what the desktop shows of the program: an empty title bar and an icon of its own
// (openbox would put in its own 48 × 48 one otherwise).
TEST_F(TankWindow, TitleBarIsEmptyAndIconIsSet) {
    if (inBrowser()) {
        GTEST_SKIP() << "a page's window bears the page's title, the application's title "
                        "(PageWindow checks it), and the icon the browser gives it";
    }
    ASSERT_TRUE(startTank());
    const auto name = desktop().text(window(), "_NET_WM_NAME");
    const auto legacyName = desktop().text(window(), "WM_NAME");
    EXPECT_TRUE(showsNoText(name)) << "_NET_WM_NAME is \"" << name.value_or("") << "\"";
    EXPECT_TRUE(showsNoText(legacyName)) << "WM_NAME is \"" << legacyName.value_or("") << "\"";

    const auto icon = desktop().longs(window(), "_NET_WM_ICON");
    bool has32 = false;
    for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + icon[at] * icon[at + 1]) {
        has32 = has32 || (icon[at] == 32 && icon[at + 1] == 32);
    }
    EXPECT_TRUE(has32) << "_NET_WM_ICON has " << icon.size() << " items and no 32 x 32 image";
}

// Guards the window class, by which the desktop groups the program's windows: the
// application's title.
TEST_F(TankWindow, ClassIsTheApplicationTitle) {
    if (underWine()) {
        GTEST_SKIP() << "Wine's X11 driver names the X window class after the .exe file "
                        "(\"tank.exe\"), whatever the program registers";
    }
    if (inBrowser()) {
        GTEST_SKIP() << "the browser names its window's class after itself, whatever the page";
    }
    ASSERT_TRUE(startTank());
    const auto windowClass = desktop().text(window(), "WM_CLASS");
    ASSERT_TRUE(windowClass);
    // Instance name, then class name, each ended by a zero byte.
    const std::string className = windowClass->substr(windowClass->find('\0') + 1);
    EXPECT_EQ(className, std::string("tank", 5));
}

// Guards the restored window's place and size, frame included, and maximizing it again. weston
// puts a restored window where it chooses, at a size that is only roughly the program's; under
// Wine, openbox puts it where it chooses (the middle of the screen), and draws its own frame
// round the client area that Windows' frame would leave.
TEST_F(TankWindow, RestoresToItsStoredFrameAndMaximizesAgain) {
    if (inBrowser()) {
        GTEST_SKIP() << "a page cannot place or size the browser's window: the stored frame "
                        "(197, 117) 696x480 is not the page's to apply";
    }
    ASSERT_TRUE(startTank());
    desktop().setMaximized(window(), false);
    const Rect stored{197, 117, 696, 480};
    const bool placed = placesRestoredWindowsWhereAsked();
    std::optional<Rect> frame;
    const bool restored = pollUntil(
        [&] {
            frame = desktop().frameRect(window());
            // weston fits its frame window (shadows included) to the client without telling it:
            // there the restored window is only smaller than the screen.
            const bool right = placed ? frame == stored
                                      : frame && frame->width < Desktop::kWidth &&
                                            frame->height < Desktop::kHeight;
            return right && !desktop().hasState(window(), "_NET_WM_STATE_MAXIMIZED_VERT");
        },
        kPatience);
    EXPECT_TRUE(restored) << "the restored frame is at " << describe(frame);
    EXPECT_TRUE(waitForOnly({tank(Facing::up, 8, 56)}));
    RecordProperty("restored_frame", describe(frame));

    if (!placed) {
        // weston's restored frame is not told to the window: it keeps measuring for a second
        // after the restore, which only a player quicker than any can see.
        std::this_thread::sleep_for(1500ms);
    }
    desktop().setMaximized(window(), true);
    const bool maximized = pollUntil([&] { return desktop().isMaximized(window()); }, kPatience);
    frame = desktop().frameRect(window());
    EXPECT_TRUE(maximized) << "the maximized frame is at " << describe(frame) << ", work area "
                           << describe(desktop().workArea());
    RecordProperty("maximized_frame", describe(frame));
}

// Restores the window and waits until the window manager has put it somewhere near its stored
// place (wherever it likes, where it keeps the place to itself): the exact frame is the
// business of the test above.
bool restore(Desktop& desktop, WindowId window, bool placedWhereAsked) {
    // A browser's full screen is left as a player leaves it.
    if (desktop.hasState(window, "_NET_WM_STATE_FULLSCREEN")) {
        desktop.tap(XK_F11);
    } else {
        desktop.setMaximized(window, false);
    }
    return pollUntil(
        [&] {
            const auto frame = desktop.frameRect(window);
            return frame && (!placedWhereAsked || (frame->y > 100 && frame->y < 130)) &&
                   frame->width < Desktop::kWidth &&
                   !desktop.hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                   !desktop.hasState(window, "_NET_WM_STATE_FULLSCREEN");
        },
        kPatience);
}

// Guards the window's own top as the game reads it: restored near top 117, a shot up from the
// start (tank top 56, above the window's top in screen terms) is held back at once. A browser
// restores its window where it likes (Chromium at the screen's top; MiniBrowser leaves its full
// screen by F11): there the player drags it down to 117, and the page must read its new place,
// as no event tells it of the move.
TEST_F(TankWindow, RestoredWindowHoldsAShotUpFromTheStart) {
    if (!desktop().placesWindowsWhereAsked()) {
        GTEST_SKIP() << "the window manager puts the restored window where it chooses, not at "
                        "top 117, and the shot's fate follows from that top";
    }
    if (!canBeRestored()) {
        GTEST_SKIP() << kFillsTheScreen;
    }
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(restore(desktop(), window(), placesRestoredWindowsWhereAsked()));
    if (inBrowser()) {
        desktop().moveFrameTo(window(), 197, 117);
        ASSERT_TRUE(pollUntil(
            [&] {
                const auto moved = desktop().frameRect(window());
                return moved && moved->x == 197 && moved->y == 117;
            },
            kPatience))
            << "the window did not move to (197, 117): " << describe(desktop().frameRect(window()));
        // The browser tells the page its window's new place only a moment after the window
        // manager has moved it (50 to 300 ms measured in Chromium), with nothing that the test
        // could watch for; a player's key comes later than that.
        std::this_thread::sleep_for(1s);
    }
    // Under Wine openbox puts the window in the middle of the screen, lower still: the shot is
    // held all the same, as the window's top lies below the tank's.
    const auto frame = desktop().frameRect(window());
    ASSERT_TRUE(frame && frame->y > 56) << "restored at " << describe(frame);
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
    const auto lines = traceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "key 32") << "the shell's timer ticked";
}

// Guards a shot in the restored window, and keeps a picture of the window with its frame while
// the shell flies (the project's screenshot is made from it).
TEST_F(TankWindow, RestoredWindowShowsAShotInFlight) {
    if (!canBeRestored()) {
        GTEST_SKIP() << kFillsTheScreen;
    }
    if (inBrowser() && traitsOf(launcher().browser()).toolbarOutOfFullScreen) {
        GTEST_SKIP() << "out of full screen MiniBrowser shows its toolbar above the page: the "
                        "window is no longer the page's alone, nor the picture the game's";
    }
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(restore(desktop(), window(), placesRestoredWindowsWhereAsked()));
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
    const Image picture = desktop().captureWithFrame(window());
    EXPECT_TRUE(savePng(picture, artefact(".window.png")));
}

// Guards the end: Alt+F4 closes the window while a shell flies, and the program ends well. On
// Xwayland the keys from XTest never reach the compositor's bindings: there the close comes as
// the window manager sends it for Alt+F4.
TEST_F(TankWindow, AltF4WhileAShellFliesEndsTheProgramWithCodeZero) {
    ASSERT_TRUE(startTank());
    ASSERT_TRUE(type("d "));
    ASSERT_TRUE(waitForScene([](const Scene& scene) { return !scene.ofKind(Kind::shell).empty(); },
                             "a shell flying"));
    if (!desktop().bindingsSeeXTestKeys()) {
        desktop().askToClose(window());
        EXPECT_TRUE(tankProcess().waitForExit(kPatience)) << "the program is still running";
        EXPECT_EQ(tankProcess().exitCode(), 0);
        return;
    }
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
