#include "desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// A window can go away between two questions about it: such errors are answers, not faults.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::string programPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    throw std::runtime_error(name + " is not installed (scripts/setup installs it)");
}

// Xvfb writes the display number it chose to the pipe, then a newline.
std::string readDisplayNumber(int fd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        if (read(fd, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return number;
        }
        number += c;
    }
    throw std::runtime_error("Xvfb did not report its display");
}

} // namespace

Desktop::Desktop(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(folder_ / "config");
    std::filesystem::create_directories(folder_ / "cache");
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    server_ = ChildProcess({programPath("Xvfb"), "-displayfd", std::to_string(fds[1]), "-screen",
                            "0", std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24",
                            "-noreset", "-nolisten", "tcp"},
                           environmentWith({}), folder_ / "xvfb.log", fds[1]);
    close(fds[1]);
    try {
        displayName_ = ":" + readDisplayNumber(fds[0]);
    } catch (...) {
        close(fds[0]);
        throw;
    }
    close(fds[0]);

    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(displayName_.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to Xvfb on " + displayName_);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        throw std::runtime_error("Xvfb has no XTest extension");
    }

    // An empty configuration folder of its own makes openbox read Debian's /etc/xdg/openbox.
    windowManager_ =
        ChildProcess({programPath("openbox")},
                     environmentWith({{"DISPLAY", displayName_},
                                      {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                                      {"XDG_CACHE_HOME", (folder_ / "cache").string()}}),
                     folder_ / "openbox.log");
    const bool managed = pollUntil(
        [this] {
            const auto check = longs(root(), "_NET_SUPPORTING_WM_CHECK");
            return !check.empty() && text(check[0], "_NET_WM_NAME") == std::string("Openbox");
        },
        10s, 20ms);
    if (!managed) {
        throw std::runtime_error("openbox did not take over " + displayName_);
    }
    // openbox names itself before its start is over, and a window mapped in between may never be
    // managed: wait until it has taken on a window of ours, with a new one now and then.
    const bool ready = pollUntil([this] { return managesAProbe(); }, 10s, 0ms);
    if (!ready) {
        throw std::runtime_error("openbox on " + displayName_ + " does not manage windows");
    }
}

bool Desktop::managesAProbe() const {
    const Window probe =
        XCreateSimpleWindow(display_, root(), 0, 0, 10, 10, 0, 0, WhitePixel(display_, 0));
    XMapWindow(display_, probe);
    XSync(display_, False);
    const bool managed = pollUntil(
        [&] {
            const auto list = clients();
            return std::find(list.begin(), list.end(), probe) != list.end();
        },
        500ms, 10ms);
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return managed;
}

Desktop::~Desktop() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    windowManager_.stop();
    server_.stop();
}

WindowId Desktop::root() const {
    return DefaultRootWindow(display_);
}

unsigned long Desktop::atom(const char* name) const {
    return XInternAtom(display_, name, False);
}

std::vector<unsigned long> Desktop::longs(WindowId window, const char* property) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> result;
    if (XGetWindowProperty(display_, window, atom(property), 0, 1 << 20, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            result.assign(items, items + count);
        }
        XFree(data);
    }
    return result;
}

std::optional<std::string> Desktop::text(WindowId window, const char* property) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> result;
    if (XGetWindowProperty(display_, window, atom(property), 0, 1 << 16, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        type != None) {
        if (format == 8) {
            result = std::string(reinterpret_cast<const char*>(data), count);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return result;
}

std::vector<WindowId> Desktop::clients() const {
    return longs(root(), "_NET_CLIENT_LIST");
}

std::vector<WindowId> Desktop::topLevelWindows() const {
    Window rootWindow = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> result;
    if (XQueryTree(display_, root(), &rootWindow, &parent, &children, &count) != 0) {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

WindowId Desktop::activeWindow() const {
    const auto active = longs(root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active[0];
}

std::optional<Rect> Desktop::clientRect(WindowId window) const {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return std::nullopt;
    }
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child)) {
        return std::nullopt;
    }
    return Rect{x, y, attributes.width, attributes.height};
}

std::optional<Rect> Desktop::frameRect(WindowId window) const {
    const auto client = clientRect(window);
    const auto extents = longs(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (!client || extents.size() != 4) {
        return std::nullopt;
    }
    const auto left = static_cast<int>(extents[0]);
    const auto right = static_cast<int>(extents[1]);
    const auto top = static_cast<int>(extents[2]);
    const auto bottom = static_cast<int>(extents[3]);
    return Rect{client->x - left, client->y - top, client->width + left + right,
                client->height + top + bottom};
}

bool Desktop::hasState(WindowId window, const char* state) const {
    const unsigned long wanted = atom(state);
    for (unsigned long item : longs(window, "_NET_WM_STATE")) {
        if (item == wanted) {
            return true;
        }
    }
    return false;
}

void Desktop::setMaximized(WindowId window, bool maximized) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximized ? 1 : 0; // add or remove
    event.xclient.data.l[1] = static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(display_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

void Desktop::askToClose(WindowId window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void Desktop::press(KeySymbol keysym) const {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) {
        throw std::runtime_error("the keyboard has no key for keysym " + std::to_string(keysym));
    }
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XSync(display_, False);
}

void Desktop::release(KeySymbol keysym) const {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), False, CurrentTime);
    XSync(display_, False);
}

void Desktop::tap(KeySymbol keysym) const {
    press(keysym);
    release(keysym);
}

bool Desktop::capsLockOn() const {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

Image Desktop::capture(WindowId window, const Rect& part) const {
    XImage* raw = XGetImage(display_, window, part.x, part.y, static_cast<unsigned>(part.width),
                            static_cast<unsigned>(part.height), AllPlanes, ZPixmap);
    Image image;
    if (raw == nullptr) {
        return image;
    }
    image.width = part.width;
    image.height = part.height;
    image.pixels.resize(static_cast<std::size_t>(part.width * part.height));
    const bool direct = raw->bits_per_pixel == 32 && raw->byte_order == LSBFirst &&
                        raw->red_mask == 0xff0000 && raw->green_mask == 0xff00 &&
                        raw->blue_mask == 0xff;
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            std::uint32_t pixel = 0;
            if (direct) {
                std::memcpy(&pixel, raw->data + y * raw->bytes_per_line + 4 * x, 4);
            } else {
                pixel = static_cast<std::uint32_t>(XGetPixel(raw, x, y));
            }
            image.at(x, y) = pixel & 0xffffff;
        }
    }
    XDestroyImage(raw);
    return image;
}

} // namespace e2e
