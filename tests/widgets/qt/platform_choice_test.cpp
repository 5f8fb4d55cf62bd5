#include "widgets/qt/platform_choice.h"

#include <gtest/gtest.h>

namespace widgets::qt {
namespace {

// Guards the platform the window runs on: the player's QT_QPA_PLATFORM always wins; any X
// display (Xwayland on a Wayland session) is taken before Wayland, where the window could not
// learn its place; Wayland only without one; nothing set is no display at all.
TEST(PlatformChoice, FollowsThePlayerThenXThenWayland) {
    struct Case {
        const char* what;
        DisplayEnvironment environment;
        PlatformChoice chosen;
    };
    const Case cases[] = {
        {"nothing set", {}, {Platform::none, ""}},
        {"an X display", {std::nullopt, ":0", std::nullopt}, {Platform::x11, "xcb"}},
        {"a Wayland session with Xwayland",
         {std::nullopt, ":0", "wayland-0"},
         {Platform::x11, "xcb"}},
        {"a Wayland display alone",
         {std::nullopt, std::nullopt, "wayland-0"},
         {Platform::wayland, "wayland"}},
        {"the player's wayland", {"wayland", ":0", "wayland-0"}, {Platform::playersChoice, ""}},
        {"the player's xcb without a display",
         {"xcb", std::nullopt, std::nullopt},
         {Platform::playersChoice, ""}},
        {"the player's offscreen",
         {"offscreen", std::nullopt, std::nullopt},
         {Platform::playersChoice, ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choosePlatform(c.environment), c.chosen) << c.what;
    }
}

// Guards the reading of the environment: an empty variable counts as unset, as it does for Qt
// and Xlib, so DISPLAY= does not choose X11.
TEST(PlatformChoice, AnEmptyVariableCountsAsUnset) {
    ASSERT_EQ(setenv("DISPLAY", "", 1), 0);
    ASSERT_EQ(setenv("WAYLAND_DISPLAY", "wayland-7", 1), 0);
    const DisplayEnvironment read = DisplayEnvironment::fromProcess();
    EXPECT_FALSE(read.display);
    EXPECT_EQ(read.waylandDisplay, std::optional<std::string>("wayland-7"));
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

} // namespace
} // namespace widgets::qt
