#pragma once

#include <windows.h>

#include <span>
#include <string_view>

namespace widgets::win32 {

// What the launcher asked for, from the start-up information (STARTUPINFOW's dwFlags and
// wShowWindow) and the program's arguments.
struct LaunchRequest {
    DWORD startupFlags = 0;
    WORD showWindow = 0;
    std::span<const std::string_view> arguments; // without the program's own name
};

// Whether the launcher asked for a minimized start: a show command of the minimized kind
// (SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED, SW_MINIMIZE, SW_FORCEMINIMIZE), or "-iconic" among the
// arguments, as the X toolkits take it. Any other request leaves the stored window state.
bool asksMinimized(const LaunchRequest& request);

// The request of the running program's own launcher.
bool launcherAsksMinimized(std::span<const std::string_view> arguments);

} // namespace widgets::win32
