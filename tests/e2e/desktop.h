#pragma once

#include "child_process.h"
#include "image.h"
#include "polling.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Xlib stays out of the tests' headers: its macros (None, Bool, Status) clash with GoogleTest.
struct _XDisplay;

namespace e2e {

using WindowId = unsigned long; // an X window
using KeySymbol = unsigned long;

// The desktops a player may sit at: an X server (Xvfb) under an X11 window manager, or a
// Wayland compositor whose X11 side is Xwayland (mutter as in a GNOME session, weston).
enum class Session { openbox, metacity, icewm, mutter, weston };
// TANK_E2E_DESKTOP names it; openbox when it is not set. Throws on a name it does not know.
Session sessionFromEnvironment();
const char* nameOf(Session session);

// A private desktop of 1280 × 800 (left at 96 pixels per inch), every program in it started
// and ended by its process id, and one X connection to it for looking and typing as a player
// would.
class Desktop {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    // Starts the session in a folder of its own; throws when it does not come up.
    Desktop(const std::filesystem::path& folder, Session session);
    ~Desktop();

    Session session() const { return session_; }
    // What a program started on this desktop needs in its environment to reach it.
    std::vector<std::pair<std::string, std::string>> clientEnvironment() const;
    // Whether the window manager keeps a window where the program puts it (weston's does not).
    bool placesWindowsWhereAsked() const { return session_ != Session::weston; }
    // Whether it names the active window (weston's leaves _NET_ACTIVE_WINDOW at 0).
    bool namesTheActiveWindow() const { return session_ != Session::weston; }
    // Whether keys sent through XTest reach the window manager's own bindings (Alt+F4): on
    // Xwayland they reach only X clients, never the compositor.
    bool bindingsSeeXTestKeys() const {
        return session_ != Session::mutter && session_ != Session::weston;
    }

    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    _XDisplay* display() const { return display_; }
    const std::string& displayName() const { return displayName_; }
    const std::filesystem::path& folder() const { return folder_; }
    WindowId root() const;

    unsigned long atom(const char* name) const;
    // A property as 32-bit items (CARDINAL, WINDOW, ATOM); empty when it is not set.
    std::vector<unsigned long> longs(WindowId window, const char* property) const;
    // A text property (STRING or UTF8_STRING); nothing when it is not set.
    std::optional<std::string> text(WindowId window, const char* property) const;

    std::vector<WindowId> clients() const;
    // The windows a program shows that the window manager has taken on.
    std::vector<WindowId> managedWindowsOf(pid_t pid) const;
    // The same, for windows of that class (WM_CLASS's class name): a program that another one
    // started, whose process id the test does not know.
    std::vector<WindowId> managedWindowsOfClass(const std::string& className) const;
    // The windows right under the root, managed or not: for telling what went wrong.
    std::vector<WindowId> topLevelWindows() const;
    bool windowManagerRunning() {
        return session_ == Session::mutter || session_ == Session::weston
                   ? server_.running()
                   : windowManager_.running();
    }
    WindowId activeWindow() const;
    // Whether keys typed now reach the window: the X input focus is on it or inside it.
    bool hasKeyboardFocus(WindowId window) const;
    // The client area's place on the screen and the outer frame the window manager put round it.
    std::optional<Rect> clientRect(WindowId window) const;
    std::optional<Rect> frameRect(WindowId window) const;
    // The part of the screen that maximized windows fill (_NET_WORKAREA), or the whole screen.
    Rect workArea() const;
    // Marked maximized, with a frame that covers the work area (IceWM's reaches past the
    // screen's edges, weston's has shadows round it).
    bool isMaximized(WindowId window) const;
    bool hasState(WindowId window, const char* state) const;
    // Asks the window manager to maximize or restore a window, as wmctrl does.
    void setMaximized(WindowId window, bool maximized) const;
    // Asks the window manager to bring the window up and give it the focus, as a taskbar does
    // (a minimized window is restored).
    void activate(WindowId window) const;
    // Asks the window manager to move the window's frame to a place of the screen, as a player
    // who drags it by its title bar.
    void moveFrameTo(WindowId window, int x, int y) const;
    // Asks the window itself to close, as a window manager does for its close button.
    void askToClose(WindowId window) const;

    // Keys go through XTest, as a keyboard's would: to whichever window has the focus.
    void press(KeySymbol keysym) const;
    void release(KeySymbol keysym) const;
    void tap(KeySymbol keysym) const;
    bool capsLockOn() const;
    // The mouse's first button pressed and released at a point of the screen, through XTest.
    void click(int x, int y) const;

    // The pixels of part of a window (or of the root window); empty if it cannot be read.
    Image capture(WindowId window, const Rect& part) const;
    // The window with the frame round it, as the player sees it; Xwayland's root window holds
    // no pixels, so there the frame's own window is read.
    Image captureWithFrame(WindowId window) const;

private:
    void end();
    void startXvfb();
    void startWindowManager();
    void startMutter();
    void startWeston();
    void connect();
    void waitForWindowManager();
    bool managesAProbe() const;
    // The window's parent; 0 for a top-level window or where the server cannot say.
    WindowId parentOf(WindowId window) const;
    WindowId topLevelAncestor(WindowId window) const;
    std::vector<WindowId> managedWindows(const std::function<bool(WindowId)>& wanted) const;

    std::filesystem::path folder_;
    Session session_;
    std::filesystem::path runtimeFolder_; // the compositor's, 0700
    std::string waylandDisplay_;
    std::string xauthority_;
    ChildProcess server_;
    ChildProcess windowManager_;
    // mutter, its Xwayland and its session bus, which dbus-run-session leaves running when it is
    // ended.
    std::vector<pid_t> compositorProcesses_;
    std::string displayName_;
    _XDisplay* display_ = nullptr;
};

} // namespace e2e
