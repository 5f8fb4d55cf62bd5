/*
 * Tries out a display before Qt does and words a failure as one line, an empty optional meaning
 * success. The X11 check makes a real xcb connection and drops it again. The Wayland check goes in
 * order through the plugin file, a socket handed over by number, the socket's path and a
 * connection to that path, and ends at the first step that settles the answer.
 */
#include "display_check.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace widgets::qt {

namespace {

// Qt names its missing plugin only in an abort; an installed one has a file in a platforms
// folder, Qt's own or one that QT_PLUGIN_PATH adds.
bool waylandPluginInstalled() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    if (const char* extra = std::getenv("QT_PLUGIN_PATH"); extra != nullptr) {
        // The variable may hold several folders: "/a::/b" adds "/a" and "/b", the empty part being
        // skipped.
        folders += QString::fromLocal8Bit(extra).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
    for (const QString& folder : folders) {
        const QDir platforms(folder + QLatin1String("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

// Where libwayland-client looks: an absolute name as it is, any other in XDG_RUNTIME_DIR.
std::optional<std::string> waylandSocketPath(const std::string& name) {
    if (!name.empty() && name.front() == '/') {
        return name;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return std::nullopt;
    }
    // With XDG_RUNTIME_DIR at /run/user/1000, "wayland-0" gives /run/user/1000/wayland-0.
    return std::string(runtime) + "/" + name;
}

bool socketAnswers(const std::string& path) {
    sockaddr_un address{};
    // The closing zero must fit too, so a path exactly as long as sun_path is already refused; the
    // copy below relies on this.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // A connection shows only that something listens there; no Wayland message is exchanged.
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

} // namespace

std::optional<std::string> openX11Display(const std::optional<std::string>& display) {
    if (!display) {
        return "tank: cannot open display: DISPLAY is not set";
    }
    xcb_connection_t* connection = xcb_connect(display->c_str(), nullptr);
    // xcb_connect never returns null: a failure shows only in this error state, which must be read
    // before the disconnect. A failed connection is disconnected as well, to free it.
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) {
        return "tank: cannot open display \"" + *display + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> openWaylandDisplay(const std::optional<std::string>& waylandDisplay) {
    if (!waylandPluginInstalled()) {
        return "tank: cannot use Wayland: Qt's Wayland platform (qt6-wayland) is not installed";
    }
    // A compositor that hands its socket over by number is trusted to be there.
    if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed != nullptr && *handed != '\0') {
        return std::nullopt;
    }
    const std::string name = waylandDisplay.value_or("wayland-0");
    const auto path = waylandSocketPath(name);
    if (!path) {
        return "tank: cannot open Wayland display \"" + name + "\": XDG_RUNTIME_DIR is not set";
    }
    if (!socketAnswers(*path)) {
        return "tank: cannot open Wayland display \"" + name + "\"";
    }
    return std::nullopt;
}

} // namespace widgets::qt
