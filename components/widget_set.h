#pragma once

#include "game/box.h"
#include "sprites/picture.h"
#include "sprites/rgb.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// What the components ask of a toolkit, and what a toolkit reports back. The components own the
// rules (what is damaged, what a repaint draws and in which order, the scroll ranges, the shift
// of the sprites, when timers run); a widget set only makes native things and forwards events.
namespace components {

struct Size {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

using Colour = sprites::Rgb;

// The colours of the desktop that a stored layout can name.
enum class SystemColour { activeBorder };

enum class ShowState { normal, minimized, maximized };

enum class Orientation { horizontal, vertical };

// One of the window's own scroll bars: its range runs from 0 to `maximum`, the thumb stands for
// `page` pixels, an arrow moves the view by `line`.
struct ScrollBar {
    bool shown = false;
    std::int32_t maximum = 0;
    std::int32_t page = 0;
    std::int32_t line = 0;
    friend bool operator==(const ScrollBar&, const ScrollBar&) = default;
};

struct ScrollBars {
    ScrollBar horizontal;
    ScrollBar vertical;
    friend bool operator==(const ScrollBars&, const ScrollBars&) = default;
};

// A picture made ready once for the toolkit to copy to the screen.
class NativePicture {
public:
    explicit NativePicture(Size size) : size_(size) {}
    virtual ~NativePicture() = default;
    NativePicture(const NativePicture&) = delete;
    NativePicture& operator=(const NativePicture&) = delete;

    Size size() const { return size_; }

private:
    Size size_;
};

// Where one repaint draws; everything drawn is cut at the damaged region.
class Surface {
public:
    virtual void fill(const game::Box& rect, Colour colour) = 0;
    // Copies the part `source` of the picture (picture pixels) with its top-left corner at x, y.
    virtual void drawPicture(std::int32_t x, std::int32_t y, const NativePicture& picture,
                             const game::Box& source) = 0;

protected:
    ~Surface() = default;
};

// What a native window reports to the form that it shows. Every report comes from the one UI
// thread, between handlers.
class WindowEvents {
public:
    // The outer frame in screen coordinates, frame included; while minimized, the restored one.
    virtual void frameChanged(const game::Box& outer) = 0;
    // The client area changed its size.
    virtual void clientResized() = 0;
    // One 8-bit character typed while the window is active; Tab and Alt combinations never.
    virtual void characterTyped(char Key) = 0;
    // Draw the damaged region, given as rectangles of client pixels that do not overlap.
    virtual void paint(std::span<const game::Box> region, Surface& surface) = 0;
    // A bar's position changed: the player worked it, or a smaller range pulled it back.
    virtual void scrolledTo(Orientation bar, std::int32_t position) = 0;
    virtual void systemColoursChanged() = 0;
    // The player closed the window.
    virtual void closed() = 0;

protected:
    ~WindowEvents() = default;
};

// A top-level window with a client area, a sizing frame and its own two scroll bars.
class NativeWindow {
public:
    // Reports nothing more: the form that it reports to may be half gone.
    virtual ~NativeWindow() = default;

    // Shows the window for the first time: at `restored` (the outer frame in screen
    // coordinates) whenever it is not maximized, in the state given.
    virtual void show(const game::Box& restored, ShowState state) = 0;
    virtual bool visible() const = 0;
    // The part of the client area that shows the content: without the bars that are shown.
    virtual Size clientSize() const = 0;
    // The client area with no bar shown, and the room a shown bar takes from it (Width: the
    // vertical bar's width, Height: the horizontal bar's height).
    virtual Size clientRoom() const = 0;
    virtual Size scrollBarThickness() const = 0;
    // Shows or hides the bars and sets their ranges, at once. A range that no longer holds the
    // position pulls it back, which is reported through WindowEvents::scrolledTo.
    virtual void setScrollBars(const ScrollBars& bars) = 0;
    // Moves what the client area shows by dx, dy; what comes into view is damaged.
    virtual void scrollContent(std::int32_t dx, std::int32_t dy) = 0;
    // Adds a rectangle of client pixels to the damaged region; a repaint follows later.
    virtual void invalidate(const game::Box& rect) = 0;
    virtual void invalidateAll() = 0;
};

// A system timer that runs until it is destroyed.
class SystemTimer {
public:
    virtual ~SystemTimer() = default;
};

class TimerClient {
public:
    virtual void timerTick() = 0;

protected:
    ~TimerClient() = default;
};

// A toolkit: the application's side of it and the makers of its native things.
class WidgetSet {
public:
    virtual ~WidgetSet() = default;

    // The title names the application to the desktop (taskbar entry, error box).
    virtual void setApplicationTitle(const std::string& title) = 0;
    // Whether the launcher asked for a minimized start.
    virtual bool launcherAsksMinimized() const = 0;
    virtual std::int32_t screenPixelsPerInch() const = 0;
    virtual Colour systemColour(SystemColour colour) const = 0;

    virtual std::unique_ptr<NativeWindow> createWindow(WindowEvents& events) = 0;
    virtual std::unique_ptr<NativePicture> makePicture(const sprites::Picture& picture) = 0;
    // A periodic timer calling `client` every `periodMs`; none when the system has none left.
    virtual std::unique_ptr<SystemTimer> startTimer(std::int32_t periodMs, TimerClient& client) = 0;

    // The error box: the message, the caption, a stop icon and an OK button, holding the keyboard
    // while it is open; ticks go on meanwhile. A desktop's returns when the player has closed it.
    // Where nothing may wait (a browser, whose one event loop must not block), it returns at once
    // and the player answers it later.
    virtual void showErrorBox(NativeWindow* owner, const std::string& caption,
                              const std::string& message) = 0;
    // Runs the message loop. A desktop's returns true once quit() has ended it. Where the platform
    // runs the loop itself (a browser), it returns false at once: the loop goes on after the
    // caller has returned, so everything that it serves must outlive the call.
    virtual bool runMessageLoop() = 0;
    // Ends every running message loop, an error box's included: no event is delivered after it.
    virtual void quit() = 0;
};

} // namespace components
