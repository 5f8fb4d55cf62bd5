#pragma once

#include "child_process.h"
#include "image.h"
#include "polling.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Xlib stays out of the tests' headers: its macros (None, Bool, Status) clash with GoogleTest.
struct _XDisplay;

namespace e2e {

using WindowId = unsigned long; // an X window
using KeySymbol = unsigned long;

// A private X server (Xvfb, 1280 × 800 × 24, left at 96 pixels per inch) with openbox in its
// Debian configuration, and one connection to it for looking and typing as a player would.
class Desktop {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    // Starts both in a folder of its own; throws when either does not come up.
    explicit Desktop(const std::filesystem::path& folder);
    ~Desktop();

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
    // The windows right under the root, managed or not: for telling what went wrong.
    std::vector<WindowId> topLevelWindows() const;
    bool windowManagerRunning() { return windowManager_.running(); }
    WindowId activeWindow() const;
    // The client area's place on the screen and the outer frame the window manager put round it.
    std::optional<Rect> clientRect(WindowId window) const;
    std::optional<Rect> frameRect(WindowId window) const;
    bool hasState(WindowId window, const char* state) const;
    // Asks the window manager to maximize or restore a window, as wmctrl does.
    void setMaximized(WindowId window, bool maximized) const;
    // Asks the window itself to close, as a window manager does for its close button.
    void askToClose(WindowId window) const;

    // Keys go through XTest, as a keyboard's would: to whichever window has the focus.
    void press(KeySymbol keysym) const;
    void release(KeySymbol keysym) const;
    void tap(KeySymbol keysym) const;
    bool capsLockOn() const;

    // The pixels of part of a window (or of the root window); empty if it cannot be read.
    Image capture(WindowId window, const Rect& part) const;

private:
    bool managesAProbe() const;

    std::filesystem::path folder_;
    ChildProcess server_;
    ChildProcess windowManager_;
    std::string displayName_;
    _XDisplay* display_ = nullptr;
};

} // namespace e2e
