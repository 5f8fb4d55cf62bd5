#include "launch_request.h"

#include <algorithm>
#include <array>

namespace widgets::win32 {

namespace {

constexpr std::array<WORD, 4> kMinimizedShows{SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED, SW_MINIMIZE,
                                              SW_FORCEMINIMIZE};

} // namespace

bool asksMinimized(const LaunchRequest& request) {
    const bool showMinimized = (request.startupFlags & STARTF_USESHOWWINDOW) != 0 &&
                               std::find(kMinimizedShows.begin(), kMinimizedShows.end(),
                                         request.showWindow) != kMinimizedShows.end();
    const bool iconic = std::find(request.arguments.begin(), request.arguments.end(),
                                  std::string_view("-iconic")) != request.arguments.end();
    return showMinimized || iconic;
}

bool launcherAsksMinimized(std::span<const std::string_view> arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return asksMinimized({startup.dwFlags, startup.wShowWindow, arguments});
}

} // namespace widgets::win32
