#pragma once

#include "components/widget_set.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Readable failures: gtest would otherwise print raw bytes.
namespace game {
void PrintTo(const Box& box, std::ostream* out);
}
namespace components {
void PrintTo(const Size& size, std::ostream* out);
void PrintTo(const ScrollBar& bar, std::ostream* out);
void PrintTo(const ScrollBars& bars, std::ostream* out);
} // namespace components

namespace components::testing {

// A picture as the recording set keeps it: the pixels it was made from, so that a test can tell
// which stored picture a picture box got.
class RecordingPicture final : public NativePicture {
public:
    explicit RecordingPicture(const sprites::Picture& picture)
        : NativePicture({picture.width, picture.height}), pixels(picture) {}

    const sprites::Picture pixels;
};

// One thing a repaint drew: a fill of `at`, or, when `picture` is set, the part `source` of the
// picture copied to `at`.
struct Drawing {
    game::Box at;
    Colour colour{};
    const NativePicture* picture = nullptr;
    game::Box source{};
    friend bool operator==(const Drawing&, const Drawing&) = default;
};
void PrintTo(const Drawing& drawing, std::ostream* out);

inline Drawing filled(const game::Box& rect, Colour colour) {
    return {rect, colour, nullptr, {}};
}
inline Drawing copied(std::int32_t x, std::int32_t y, const NativePicture& picture,
                      const game::Box& source) {
    return {{x, y, source.Width, source.Height}, {}, &picture, source};
}

// Records what one repaint draws, in order. Nothing is cut: a real surface cuts at the region.
class RecordingSurface final : public Surface {
public:
    void fill(const game::Box& rect, Colour colour) override;
    void drawPicture(std::int32_t x, std::int32_t y, const NativePicture& picture,
                     const game::Box& source) override;

    std::vector<Drawing> drawings;
};

struct ShowCall {
    game::Box restored;
    ShowState state;
    friend bool operator==(const ShowCall&, const ShowCall&) = default;
};
void PrintTo(const ShowCall& call, std::ostream* out);

struct ContentScroll {
    std::int32_t dx;
    std::int32_t dy;
    friend bool operator==(const ContentScroll&, const ContentScroll&) = default;
};
void PrintTo(const ContentScroll& scroll, std::ostream* out);

class RecordingWidgetSet;

// A window that records what the components ask of it and behaves as a real one where the
// components rely on it: a shown bar takes its thickness from the client area, which is reported
// at once; a range that no longer holds a bar's position pulls it back, which is reported too.
class RecordingWindow final : public NativeWindow {
public:
    RecordingWindow(WindowEvents& events, RecordingWidgetSet& widgets);
    ~RecordingWindow() override;

    void show(const game::Box& restored, ShowState state) override;
    bool visible() const override { return visible_; }
    Size clientSize() const override;
    Size clientRoom() const override { return room_; }
    Size scrollBarThickness() const override { return thickness_; }
    void setScrollBars(const ScrollBars& bars) override;
    void scrollContent(std::int32_t dx, std::int32_t dy) override;
    void invalidate(const game::Box& rect) override;
    void invalidateAll() override;

    // What was asked since the last clearRecords().
    std::vector<ShowCall> shows;
    std::vector<game::Box> invalidated;
    int wholeInvalidations = 0;
    std::vector<ScrollBars> barSettings;
    std::vector<ContentScroll> scrolls;
    int clientResizes = 0;
    void clearRecords();

    const ScrollBars& bars() const { return bars_; }
    std::int32_t position(Orientation bar) const;

    // The player's side, each reported as the toolkit would report it.
    void type(std::string_view keys);
    // Drags a bar's thumb and lets go; the bar keeps it inside its range.
    void scrollTo(Orientation bar, std::int32_t position);
    void moveFrame(const game::Box& outer);
    // Resizes the room of the client area, as resizing the window's frame would.
    void resizeClient(Size room);
    void close();
    void changeSystemColours();
    // Asks for a repaint of the region (rectangles inside the client area that do not overlap).
    std::vector<Drawing> repaint(const std::vector<game::Box>& region);

private:
    void moveBar(Orientation bar, std::int32_t position);

    WindowEvents* events_;
    RecordingWidgetSet* widgets_;
    Size room_;
    Size thickness_;
    ScrollBars bars_;
    std::int32_t horizontal_ = 0;
    std::int32_t vertical_ = 0;
    bool visible_ = false;
};

struct ErrorBox {
    const NativeWindow* owner;
    std::string caption;
    std::string message;
    friend bool operator==(const ErrorBox&, const ErrorBox&) = default;
};
void PrintTo(const ErrorBox& box, std::ostream* out);

// A widget set with no toolkit behind it: it records what is asked of it, its timers tick only
// when a test says so, and its message loop runs whatever the test does as the player.
class RecordingWidgetSet final : public WidgetSet {
public:
    // Settings, to be changed before the form is made.
    Size clientRoom{1280, 781};
    Size barThickness{17, 17};
    std::int32_t pixelsPerInch = 96;
    bool startMinimized = false;
    // May change at any time, as the desktop's colours do.
    Colour desktopColour{212, 208, 200};
    // How many more timers may start; negative: as many as asked.
    int timersLeft = -1;
    // Whether the system refuses to make a window.
    bool windowsRefused = false;
    // Whether the loop goes on after runMessageLoop has returned, as a browser's does.
    bool loopGoesOn = false;

    // What happens meanwhile: the player's actions while the loop runs or an error box is open,
    // and a look at the form while its layout is being read.
    std::function<void()> duringLoop;
    std::function<void()> whileErrorBoxOpen;
    std::function<void()> whenPictureMade;

    struct Timer {
        std::int32_t periodMs;
        TimerClient* client;
        bool running;
    };

    // What was asked.
    std::string title;
    std::vector<Size> pictures;
    std::vector<Timer> timers; // every timer started, in order
    int refusedTimers = 0;
    std::vector<ErrorBox> errorBoxes;
    int loopsRun = 0;
    int quitCalls = 0;

    // The window made last, while it exists.
    RecordingWindow* window() const;
    std::size_t runningTimers() const;
    // Fires every running timer once, in the order they were started; returns how many ticked.
    std::size_t tickRunningTimers();

    void setApplicationTitle(const std::string& newTitle) override { title = newTitle; }
    bool launcherAsksMinimized() const override { return startMinimized; }
    std::int32_t screenPixelsPerInch() const override { return pixelsPerInch; }
    Colour systemColour(SystemColour /*colour*/) const override { return desktopColour; }

    std::unique_ptr<NativeWindow> createWindow(WindowEvents& events) override;
    std::unique_ptr<NativePicture> makePicture(const sprites::Picture& picture) override;
    std::unique_ptr<SystemTimer> startTimer(std::int32_t periodMs, TimerClient& client) override;

    void showErrorBox(NativeWindow* owner, const std::string& caption,
                      const std::string& message) override;
    bool runMessageLoop() override;
    void quit() override { ++quitCalls; }

private:
    friend class RecordingWindow;
    std::vector<RecordingWindow*> windows_; // null once destroyed
};

} // namespace components::testing
