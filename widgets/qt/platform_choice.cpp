#include "platform_choice.h"

#include "display_check.h"

#include <QByteArray>

#include <cstdlib>

namespace widgets::qt {

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// "xcb", "wayland-egl", "xcb:option": the plugin's name before its options.
std::string pluginName(const std::string& qtPlatform) {
    return qtPlatform.substr(0, qtPlatform.find(':'));
}

} // namespace

DisplayEnvironment DisplayEnvironment::fromProcess() {
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY")};
}

PlatformChoice choosePlatform(const DisplayEnvironment& environment) {
    if (environment.qtPlatform) {
        return {Platform::playersChoice, {}};
    }
    if (environment.display) {
        return {Platform::x11, "xcb"};
    }
    if (environment.waylandDisplay) {
        return {Platform::wayland, "wayland"};
    }
    return {Platform::none, {}};
}

std::optional<std::string> prepareDisplay(const DisplayEnvironment& environment) {
    const PlatformChoice choice = choosePlatform(environment);
    std::string plugin;
    switch (choice.platform) {
    case Platform::none:
        return "tank: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    case Platform::playersChoice:
        plugin = pluginName(*environment.qtPlatform);
        break;
    case Platform::x11:
    case Platform::wayland:
        plugin = choice.qtPlatform;
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.qtPlatform));
        break;
    }
    // Only the plugins that Qt would abort on are checked; any other (offscreen, vnc) is left
    // to Qt, which tells for itself what it lacks.
    if (plugin == "xcb") {
        return openX11Display(environment.display);
    }
    if (plugin.rfind("wayland", 0) == 0) {
        return openWaylandDisplay(environment.waylandDisplay);
    }
    return std::nullopt;
}

} // namespace widgets::qt
