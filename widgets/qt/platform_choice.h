#pragma once

#include <optional>
#include <string>

namespace widgets::qt {

// The variables that decide where the window goes; an empty variable counts as unset.
struct DisplayEnvironment {
    std::optional<std::string> qtPlatform;     // QT_QPA_PLATFORM
    std::optional<std::string> display;        // DISPLAY
    std::optional<std::string> waylandDisplay; // WAYLAND_DISPLAY
    static DisplayEnvironment fromProcess();
};

// The game depends on the window's place on the screen, which only X11 tells: with an X
// display (Xwayland on a Wayland session) it runs there, natively on Wayland only without one.
// The player's own choice always wins.
enum class Platform { playersChoice, x11, wayland, none };

struct PlatformChoice {
    Platform platform;
    // The Qt platform to ask for; empty for the player's own choice or none.
    std::string qtPlatform;
    bool operator==(const PlatformChoice&) const = default;
};

PlatformChoice choosePlatform(const DisplayEnvironment& environment);

// Sets the choice for Qt and checks that its display can be opened; before the application
// object exists, since Qt aborts when it cannot connect. Returns the one line to print when no
// display can be opened.
std::optional<std::string> prepareDisplay(const DisplayEnvironment& environment);

} // namespace widgets::qt
