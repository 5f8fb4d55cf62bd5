/*
 * Brings up a private X desktop for one test run, then looks at it and types into it over a single
 * Xlib connection. The constructor starts a server, connects, and returns once a probe window has
 * been managed; the other methods depend on that connection and on the display name found during
 * the start. Requests to the window manager are sent as client messages and take effect later, so
 * callers have to poll the queries for the result. X errors are swallowed process-wide, which is
 * why queries report a vanished window as empty, zero or nullopt. Teardown runs in one place, for
 * failed starts as well.
 */
#include "desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// A window can go away between two questions about it: such errors are answers, not faults.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value. What counts is that the handler returns at all: the default one
    // ends the process, while here the failed call returns its failure status to the caller.
    return 0;
}

// Reads a process's command line, each argument on its own.
std::vector<std::string> commandLineOf(pid_t pid) {
    // The kernel separates the arguments with zero bytes. A process that is gone has no such file
    // and a zombie has an empty one, so both give an empty list, which programName and end() rely
    // on.
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');) {
        arguments.push_back(argument);
    }
    return arguments;
}

// Direct children only, taken from one snapshot of the process list. Callers poll, because a child
// may appear a moment later.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    for (const ProcessStatus& process : runningProcesses()) {
        if (process.parent == pid) {
            children.push_back(process.pid);
        }
    }
    return children;
}

// The file name of argument 0, so "/usr/bin/mutter" gives "mutter". An empty result means that the
// process has ended or shows no command line.
std::string programName(pid_t pid) {
    const auto arguments = commandLineOf(pid);
    return arguments.empty() ? "" : std::filesystem::path(arguments[0]).filename().string();
}

// A fresh 0700 folder for the compositor's sockets and locks: one left behind by a compositor
// that did not end cannot stand in the way.
std::filesystem::path privateRuntimeFolder() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and it creates the
    // folder with mode 0700 itself.
    std::string folder =
        (std::filesystem::temp_directory_path() / "tank-e2e-session-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot make a runtime folder");
    }
    return folder;
}

} // namespace

Session sessionFromEnvironment() {
    const char* chosen = std::getenv("TANK_E2E_DESKTOP");
    // An empty variable counts as unset. The name is matched against nameOf, so a new Session
    // value must be added to the list below as well as to nameOf.
    const std::string name = chosen != nullptr && *chosen != '\0' ? chosen : "openbox";
    for (Session session :
         {Session::openbox, Session::metacity, Session::icewm, Session::mutter, Session::weston}) {
        if (name == nameOf(session)) {
            return session;
        }
    }
    throw std::runtime_error("TANK_E2E_DESKTOP=" + name + " is no desktop the tests know");
}

// These strings serve three purposes: the accepted values of TANK_E2E_DESKTOP, the program that
// startWindowManager looks up, and the stem of its log file. Changing one changes all three.
const char* nameOf(Session session) {
    switch (session) {
    case Session::openbox:
        return "openbox";
    case Session::metacity:
        return "metacity";
    case Session::icewm:
        return "icewm";
    case Session::mutter:
        return "mutter";
    case Session::weston:
        return "weston";
    }
    return "?";
}

Desktop::Desktop(const std::filesystem::path& folder, Session session)
    : folder_(folder), session_(session) {
    // Both folders must exist before anything starts, since the programs get them as
    // XDG_CONFIG_HOME and XDG_CACHE_HOME, and startWeston writes its settings into the first.
    std::filesystem::create_directories(folder_ / "config");
    std::filesystem::create_directories(folder_ / "cache");
    try {
        // With Xvfb the server comes first and the window manager is started against its display.
        // mutter and weston bring their own X side and manage its windows themselves, so there is
        // just one program to start before connecting.
        switch (session_) {
        case Session::openbox:
        case Session::metacity:
        case Session::icewm:
            startXvfb();
            connect();
            startWindowManager();
            break;
        case Session::mutter:
            startMutter();
            connect();
            break;
        case Session::weston:
            startWeston();
            connect();
            break;
        }
        waitForWindowManager();
    } catch (...) {
        end(); // no destructor runs for a desktop that did not come up
        throw;
    }
}

// Valid once the display name is known. Under Xvfb the authority file, Wayland name and runtime
// folder were never set and go out as empty strings; under weston that holds for the authority
// file alone.
std::vector<std::pair<std::string, std::string>> Desktop::clientEnvironment() const {
    return {{"DISPLAY", displayName_},
            {"XAUTHORITY", xauthority_},
            {"WAYLAND_DISPLAY", waylandDisplay_},
            {"XDG_RUNTIME_DIR", runtimeFolder_.string()},
            {"XDG_CONFIG_HOME", (folder_ / "config").string()},
            {"XDG_CACHE_HOME", (folder_ / "cache").string()}};
}

namespace {

// The display numbers Xvfb may take: TANK_E2E_DISPLAYS=<first>-<last> keeps a run inside the
// numbers given to it on a shared machine; unset, Xvfb picks the first free one itself.
std::vector<std::string> displayNumbersToTry() {
    const char* range = std::getenv("TANK_E2E_DISPLAYS");
    if (range == nullptr || *range == '\0') {
        // One empty entry makes startXvfb try exactly once, without a display argument.
        return {""};
    }
    int first = 0, last = 0;
    char dash = 0;
    std::istringstream in(range);
    // "40-59" reads as 40, '-', 59. A missing number, another separator, a negative start or a
    // reversed range such as "59-40" is refused.
    if (!(in >> first >> dash >> last) || dash != '-' || first < 0 || last < first) {
        throw std::runtime_error(std::string("TANK_E2E_DISPLAYS=") + range +
                                 " is no range such as 40-59");
    }
    std::vector<std::string> numbers;
    // Both ends are included: "40-42" gives 40, 41 and 42.
    for (int number = first; number <= last; ++number) {
        numbers.push_back(std::to_string(number));
    }
    return numbers;
}

} // namespace

// Tries the candidate numbers in turn, each with a new pipe and a new Xvfb, until one reports its
// display. On success displayName_ is set, for example to ":40", and server_ holds the running
// process.
void Desktop::startXvfb() {
    for (const std::string& number : displayNumbersToTry()) {
        int fds[2];
        // Close-on-exec keeps these descriptors from leaking into other programs the harness
        // starts, where a stray copy of the write end would hold the pipe open.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        std::vector<std::string> command{findProgram("Xvfb")};
        if (!number.empty()) {
            command.push_back(":" + number);
        }
        for (const std::string& argument :
             {std::string("-displayfd"), std::to_string(fds[1]), std::string("-screen"),
              std::string("0"), std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24",
              std::string("-noreset"), std::string("-nolisten"), std::string("tcp")}) {
            command.push_back(argument);
        }
        server_ = ChildProcess(command, environmentWith({}), folder_ / "xvfb.log", fds[1]);
        // Our copy of the write end must go before reading. While it is open, the pipe cannot
        // reach its end when Xvfb dies, and a number in use would cost the whole 10 seconds.
        close(fds[1]);
        try {
            // A number in use ends Xvfb at once, and the pipe with it: the next one is tried.
            // Xvfb writes the display number it chose to the pipe, then a newline.
            displayName_ = ":" + readLine(fds[0], 10s, "Xvfb did not report its display");
            close(fds[0]);
            return;
        } catch (const std::exception&) {
            close(fds[0]);
            server_.stop();
            // Without a given range there is no other number to try, so the original error goes
            // up. Otherwise the loop moves on to the next number.
            if (number.empty()) {
                throw;
            }
        }
    }
    throw std::runtime_error("Xvfb found no free display in TANK_E2E_DISPLAYS (see xvfb.log)");
}

void Desktop::startWindowManager() {
    // An empty configuration folder of its own makes each read Debian's defaults.
    std::vector<std::string> command{findProgram(nameOf(session_))};
    windowManager_ = ChildProcess(command, environmentWith(clientEnvironment()),
                                  folder_ / (std::string(nameOf(session_)) + ".log"));
}

// GNOME's compositor, headless, with Xwayland as its X11 side as in a GNOME session. It starts
// Xwayland at once and names its display and authority file on its command line.
void Desktop::startMutter() {
    // The folder and the Wayland name are set before the launch because the command line and
    // environment below are built from them.
    runtimeFolder_ = privateRuntimeFolder();
    waylandDisplay_ = "tank-mutter";
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    server_ = ChildProcess({findProgram("dbus-run-session"), "--", findProgram("mutter"),
                            "--wayland", "--headless", "--virtual-monitor", size,
                            "--wayland-display=" + waylandDisplay_},
                           environmentWith({{"XDG_RUNTIME_DIR", runtimeFolder_.string()},
                                            {"DISPLAY", ""},
                                            {"WAYLAND_DISPLAY", ""},
                                            {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                                            {"XDG_CACHE_HOME", (folder_ / "cache").string()}}),
                           folder_ / "mutter.log");
    // The process tree is searched from the top: server_ is dbus-run-session, its children are
    // mutter and the bus, and Xwayland is a child of mutter. The poll also stops when server_ has
    // ended, so a true result alone does not mean success and the display name is tested
    // afterwards.
    const bool found = pollUntil(
        [this] {
            for (pid_t session : childrenOf(server_.pid())) {
                if (programName(session) != "mutter") {
                    continue;
                }
                // Noted as soon as mutter is seen, so that end() can stop it even if its Xwayland
                // never appears.
                compositorProcesses_ = {session};
                for (pid_t xwayland : childrenOf(session)) {
                    if (programName(xwayland) != "Xwayland") {
                        continue;
                    }
                    const auto arguments = commandLineOf(xwayland);
                    // Starts at 1 to skip the program name. From "Xwayland :1 -auth /run/x" it
                    // takes ":1" as the display and "/run/x" as the authority file; rfind with
                    // position 0 tests whether the argument begins with a colon.
                    for (std::size_t i = 1; i < arguments.size(); ++i) {
                        if (arguments[i].rfind(':', 0) == 0) {
                            displayName_ = arguments[i];
                        } else if (arguments[i] == "-auth" && i + 1 < arguments.size()) {
                            xauthority_ = arguments[i + 1];
                        }
                    }
                    compositorProcesses_ = {xwayland, session};
                    // dbus-run-session, ended while it sees mutter end, leaves its bus behind.
                    for (pid_t bus : childrenOf(server_.pid())) {
                        if (programName(bus) == "dbus-daemon") {
                            compositorProcesses_.push_back(bus);
                        }
                    }
                    // If either value is still missing, the next round reads the command line
                    // again.
                    return !displayName_.empty() && !xauthority_.empty();
                }
            }
            return !server_.running();
        },
        20s, 50ms);
    if (!found || displayName_.empty()) {
        throw std::runtime_error("mutter did not start its Xwayland (see mutter.log)");
    }
}

// weston with its headless back end; its Xwayland starts on the first X client, and its log
// names the display.
void Desktop::startWeston() {
    runtimeFolder_ = privateRuntimeFolder();
    waylandDisplay_ = "tank-weston";
    const auto log = folder_ / "weston.log";
    // weston 14 keeps a 32-pixel panel's rows out of a maximized window's reach without telling
    // X11 clients (no _NET_WORKAREA): the test desktop has no panel, so maximized fills the
    // screen.
    std::ofstream(folder_ / "config" / "weston.ini") << "[shell]\npanel-position=none\n";
    server_ = ChildProcess({findProgram("weston"), "--backend=headless-backend.so", "--xwayland",
                            "--socket=" + waylandDisplay_, "--width=" + std::to_string(kWidth),
                            "--height=" + std::to_string(kHeight), "--idle-time=0"},
                           environmentWith({{"XDG_RUNTIME_DIR", runtimeFolder_.string()},
                                            {"DISPLAY", ""},
                                            {"WAYLAND_DISPLAY", ""},
                                            {"XDG_CONFIG_HOME", (folder_ / "config").string()}}),
                           log);
    const std::string said = "xserver listening on display ";
    const bool found = pollUntil(
        [&] {
            // The log is opened and read from its start on each round, as weston keeps adding to
            // it. A line ending in "xserver listening on display :1" yields ":1".
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);) {
                if (const auto at = line.find(said); at != std::string::npos) {
                    displayName_ = line.substr(at + said.size());
                    return true;
                }
            }
            // Ends the wait early when weston has died; the empty display name then turns this
            // into the exception below.
            return !server_.running();
        },
        20s, 50ms);
    if (!found || displayName_.empty()) {
        throw std::runtime_error("weston did not start its X server (see weston.log)");
    }
}

// The error handler and XAUTHORITY belong to the whole process, not to this object. XAUTHORITY has
// to be set before XOpenDisplay, which reads it while connecting; of the sessions here, mutter is
// the one that supplies it.
void Desktop::connect() {
    XSetErrorHandler(ignoreErrors);
    // Xlib reads the authority file from the environment; the harness's own process has no
    // other display.
    if (!xauthority_.empty()) {
        setenv("XAUTHORITY", xauthority_.c_str(), 1);
    }
    const bool connected = pollUntil(
        [this] {
            // Gives null while the server is not accepting connections yet, so the attempt is
            // repeated for up to 10 seconds.
            display_ = XOpenDisplay(displayName_.c_str());
            return display_ != nullptr;
        },
        10s, 50ms);
    if (!connected) {
        throw std::runtime_error("cannot connect to the X server on " + displayName_);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // press, release and click depend on this extension, so a server without it fails here rather
    // than in the middle of a test. The four output values are required by the call and not used.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        throw std::runtime_error("the X server has no XTest extension");
    }
}

void Desktop::waitForWindowManager() {
    const std::string name = nameOf(session_);
    const bool managed = pollUntil(
        [this] {
            // The root's property names a window owned by the window manager. Reading a name from
            // that window as well rules out a property that points to a window no longer there.
            const auto check = longs(root(), "_NET_SUPPORTING_WM_CHECK");
            return !check.empty() && text(check[0], "_NET_WM_NAME").has_value();
        },
        20s, 20ms);
    if (!managed) {
        throw std::runtime_error(name + " did not take over " + displayName_);
    }
    // A window manager names itself before its start is over, and a window mapped in between
    // may never be managed: wait until it has taken on a window of ours, with a new one now
    // and then.
    const bool ready = pollUntil([this] { return managesAProbe(); }, 20s, 0ms);
    if (!ready) {
        throw std::runtime_error(name + " on " + displayName_ + " does not manage windows");
    }
}

// Maps a 10 × 10 window and reports whether WM_STATE appears on it within 500 ms. The probe is
// destroyed either way, so a later attempt starts with a new window and none is left on the
// desktop.
bool Desktop::managesAProbe() const {
    const Window probe =
        XCreateSimpleWindow(display_, root(), 0, 0, 10, 10, 0, 0, WhitePixel(display_, 0));
    XMapWindow(display_, probe);
    XSync(display_, False);
    // Every window manager sets WM_STATE on a window it has taken on; not all keep a client list.
    const bool managed = pollUntil([&] { return !longs(probe, "WM_STATE").empty(); }, 500ms, 10ms);
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return managed;
}

Desktop::~Desktop() {
    end();
}

// Called by the destructor and by the constructor after a failed start, so each step must cope
// with parts that were never started. The logs in folder_ are kept.
void Desktop::end() {
    // The connection is closed before the server is stopped: Xlib by default exits the whole
    // process when it finds its server gone.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    windowManager_.stop();
    // Not children of ours: asked to end, then made to, by their ids.
    for (pid_t pid : compositorProcesses_) {
        kill(pid, SIGTERM);
    }
    const bool ended = pollUntil(
        [this] {
            for (pid_t pid : compositorProcesses_) {
                // Signal 0 sends nothing and just tests whether the id exists. A zombie still
                // passes that test but has an empty command line, so the name check counts it as
                // ended and the wait is not prolonged.
                if (kill(pid, 0) == 0 && programName(pid) != "") {
                    return false;
                }
            }
            return true;
        },
        5s, 20ms);
    if (!ended) {
        for (pid_t pid : compositorProcesses_) {
            kill(pid, SIGKILL);
        }
    }
    compositorProcesses_.clear();
    // Stopped after the compositor's own processes, since for mutter this is the dbus-run-session
    // that is their parent or grandparent.
    server_.stop();
    if (!runtimeFolder_.empty()) {
        // The error code overload does not throw on a failed removal, which matters because this
        // runs in a destructor and inside a catch block.
        std::error_code ignored;
        std::filesystem::remove_all(runtimeFolder_, ignored);
    }
}

WindowId Desktop::root() const {
    return DefaultRootWindow(display_);
}

unsigned long Desktop::atom(const char* name) const {
    // False means that an unknown name is created instead of giving None, so a comparison with the
    // result cannot match an unset atom by accident.
    return XInternAtom(display_, name, False);
}

// Reads up to 1 << 20 items without deleting the property. A vanished window, an unset property
// and one of 8-bit or 16-bit items all give an empty list, so callers check the size before
// indexing.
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

// The limit is counted in 4-byte units, so up to 262144 bytes are read. A property that is set but
// empty gives an empty string, unlike an unset one. The length comes from count, so zero bytes
// inside the text survive, as managedWindowsOfClass needs.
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

// _NET_WM_PID is set by the program on its own window; a window without it is never matched.
std::vector<WindowId> Desktop::managedWindowsOf(pid_t pid) const {
    return managedWindows([&](WindowId window) {
        const auto owner = longs(window, "_NET_WM_PID");
        return !owner.empty() && owner[0] == static_cast<unsigned long>(pid);
    });
}

std::vector<WindowId> Desktop::managedWindowsOfClass(const std::string& className) const {
    return managedWindows([&](WindowId window) {
        // Instance name, then class name, each ended by a zero byte.
        const auto names = text(window, "WM_CLASS");
        // For "tank\0Tank\0" the first zero is at 4, so the rest from 5 is "Tank\0", compared with
        // the class name plus its zero. Including that zero keeps the match exact.
        return names && names->substr(names->find('\0') + 1) == className + '\0';
    });
}

// Walks the window tree with a stack instead of recursion. A match is not searched further, so its
// inner windows are not reported. Windows that vanish during the walk are skipped.
std::vector<WindowId> Desktop::managedWindows(const std::function<bool(WindowId)>& wanted) const {
    // A managed client sits under the root or inside its frame, a level or two down.
    std::vector<WindowId> found;
    std::vector<std::pair<WindowId, int>> pending{{root(), 0}};
    while (!pending.empty()) {
        // Copied, not referenced, because pop_back destroys the entry.
        const auto [window, depth] = pending.back();
        pending.pop_back();
        Window rootWindow = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, window, &rootWindow, &parent, &children, &count) == 0) {
            continue;
        }
        for (unsigned int i = 0; i < count; ++i) {
            if (wanted(children[i]) && !longs(children[i], "WM_STATE").empty()) {
                found.push_back(children[i]);
            } else if (depth < 3) {
                pending.emplace_back(children[i], depth + 1);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

// The root's own parent is None, so asking about the root also gives 0. Loops that climb the tree
// therefore always have an end.
WindowId Desktop::parentOf(WindowId window) const {
    Window rootWindow = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, window, &rootWindow, &parent, &children, &count) == 0) {
        return 0;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return parent == rootWindow ? 0 : parent;
}

// Climbs until parentOf gives 0. A window right under the root, or one that is gone, comes back
// unchanged.
WindowId Desktop::topLevelAncestor(WindowId window) const {
    for (WindowId parent = parentOf(window); parent != 0; parent = parentOf(window)) {
        window = parent;
    }
    return window;
}

WindowId Desktop::activeWindow() const {
    const auto active = longs(root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active[0];
}

bool Desktop::hasKeyboardFocus(WindowId window) const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == PointerRoot) {
        // Keys go to the window under the pointer (weston's X window manager leaves the focus
        // so when its session has no keyboard focus to give).
        focus = 0;
        Window rootWindow = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        // Each round asks which child of the current window holds the pointer and steps into it,
        // so focus ends as the innermost window there, or stays 0 over the bare root.
        for (Window at = root();
             XQueryPointer(display_, at, &rootWindow, &child, &rootX, &rootY, &x, &y, &mask) &&
             child != 0;
             at = child) {
            focus = child;
        }
    }
    // The focus may rest on a window of the program's own inside the client.
    for (WindowId at = focus; at != 0 && at != root(); at = parentOf(at)) {
        if (at == window) {
            return true;
        }
    }
    return false;
}

// Nothing is returned for a window that is unmapped or has an unmapped ancestor, such as a client
// in a hidden frame.
std::optional<Rect> Desktop::clientRect(WindowId window) const {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return std::nullopt;
    }
    int x = 0, y = 0;
    Window child = 0;
    // The position in the attributes is relative to the parent, usually the frame, so the window's
    // own corner is translated to root coordinates instead.
    if (!XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child)) {
        return std::nullopt;
    }
    return Rect{x, y, attributes.width, attributes.height};
}

std::optional<Rect> Desktop::frameRect(WindowId window) const {
    const auto client = clientRect(window);
    const auto extents = longs(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (!client) {
        return std::nullopt;
    }
    if (extents.size() != 4) {
        // weston tells no extents: its frame is the window it put the client in.
        const WindowId frame = topLevelAncestor(window);
        return frame == window ? client : clientRect(frame);
    }
    const auto left = static_cast<int>(extents[0]);
    const auto right = static_cast<int>(extents[1]);
    const auto top = static_cast<int>(extents[2]);
    const auto bottom = static_cast<int>(extents[3]);
    // A client at 100, 120 of 400 × 300 with extents 1, 1, 20, 1 has its frame at 99, 100 with 402
    // × 321.
    return Rect{client->x - left, client->y - top, client->width + left + right,
                client->height + top + bottom};
}

Rect Desktop::workArea() const {
    const auto area = longs(root(), "_NET_WORKAREA"); // x, y, width, height per desktop
    if (area.size() < 4) {
        return {0, 0, kWidth, kHeight};
    }
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
}

// Both the geometry and the two states must agree, because the state may be set before the window
// has been resized. A frame at -4, -4 of 1288 × 808 passes on a 1280 × 800 area: it reaches 1284
// and 804.
bool Desktop::isMaximized(WindowId window) const {
    const auto frame = frameRect(window);
    const Rect area = workArea();
    return frame && frame->x <= area.x && frame->y <= area.y &&
           frame->x + frame->width >= area.x + area.width &&
           frame->y + frame->height >= area.y + area.height &&
           hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT") &&
           hasState(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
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

// The message goes to the root with the substructure masks, which is where a window manager
// listens. Both directions travel in one message, so they change together. XSync ensures that the
// server has the request, not that the window manager has acted on it.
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

void Desktop::activate(WindowId window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager or taskbar: the player's own request
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

void Desktop::moveFrameTo(WindowId window, int x, int y) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_MOVERESIZE_WINDOW");
    event.xclient.format = 32;
    // North-west gravity (the frame's corner), x and y given, from a pager: the player's own.
    event.xclient.data.l[0] = NorthWestGravity | 1 << 8 | 1 << 9 | 2 << 12;
    event.xclient.data.l[1] = x;
    event.xclient.data.l[2] = y;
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
    // Sent to the window itself: with an empty event mask the server delivers it to the client
    // that created the window. That program decides whether to close, so callers must wait for the
    // window to go.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

// The key stays down until release is called with the same keysym. A keysym selects a key and not
// a shift level, so "W" presses the same key as "w" and Shift has to be pressed separately.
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

void Desktop::click(int x, int y) const {
    // The pointer is moved first because the button events carry no position and act where it
    // stands. The -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

bool Desktop::capsLockOn() const {
    XkbStateRec state{};
    // locked_mods holds modifiers that are switched on, so a Caps Lock key merely held down is
    // told apart from the lock.
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

Image Desktop::captureWithFrame(WindowId window) const {
    const auto frame = frameRect(window);
    if (!frame) {
        return {};
    }
    // Reading the root shows what is really on the screen, including windows that overlap. It
    // fails when the frame reaches past the screen's edges, and then the outermost window is read
    // from its own corner 0, 0.
    if (Image onScreen = capture(root(), *frame); !onScreen.empty()) {
        return onScreen;
    }
    const WindowId outer = topLevelAncestor(window);
    const auto outerRect = clientRect(outer);
    return outerRect ? capture(outer, {0, 0, outerRect->width, outerRect->height}) : Image{};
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
    // In this layout a pixel can be copied as four bytes, avoiding a call to XGetPixel for each
    // one; other layouts take the slower path with the same loop.
    const bool direct = raw->bits_per_pixel == 32 && raw->byte_order == LSBFirst &&
                        raw->red_mask == 0xff0000 && raw->green_mask == 0xff00 &&
                        raw->blue_mask == 0xff;
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            std::uint32_t pixel = 0;
            if (direct) {
                // Rows are stepped by bytes_per_line because they may be padded. With 400 bytes
                // per line, the pixel at x 3, y 2 starts at 2 * 400 + 12 = 812.
                std::memcpy(&pixel, raw->data + y * raw->bytes_per_line + 4 * x, 4);
            } else {
                pixel = static_cast<std::uint32_t>(XGetPixel(raw, x, y));
            }
            // The top byte is padding or alpha and is cleared, so 0xff302010 becomes 0x302010 and
            // images compare by colour alone.
            image.at(x, y) = pixel & 0xffffff;
        }
    }
    XDestroyImage(raw);
    return image;
}

} // namespace e2e
