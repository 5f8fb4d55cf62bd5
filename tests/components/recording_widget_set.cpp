/*
 * Stands in for a toolkit in the component tests: requests are stored in plain vectors and
 * counters, and the test plays the user's part by calling methods that pass events on to the
 * components. Windows and timers hold plain pointers back into the widget set and write to it when
 * destroyed, so the set must outlive them. Handlers run synchronously and may call back in, so
 * state is updated before an event goes out. The printing functions turn the records into readable
 * test failures.
 */
#include "recording_widget_set.h"

#include <algorithm>
#include <stdexcept>

namespace game {
// Must stay in the namespace of Box, as gtest finds PrintTo by argument-dependent lookup; the same
// holds for the overloads below.
void PrintTo(const Box& box, std::ostream* out) {
    *out << '{' << box.Left << ", " << box.Top << ", " << box.Width << " x " << box.Height << '}';
}
} // namespace game

namespace components {
void PrintTo(const Size& size, std::ostream* out) {
    *out << size.Width << " x " << size.Height;
}
void PrintTo(const ScrollBar& bar, std::ostream* out) {
    *out << (bar.shown ? "shown" : "hidden") << " 0.." << bar.maximum << " page " << bar.page
         << " line " << bar.line;
}
void PrintTo(const ScrollBars& bars, std::ostream* out) {
    *out << "(horizontal ";
    PrintTo(bars.horizontal, out);
    *out << "; vertical ";
    PrintTo(bars.vertical, out);
    *out << ')';
}
} // namespace components

namespace components::testing {

namespace {

// Stops its record when the components let it go.
class RecordingTimer final : public SystemTimer {
public:
    // The record is kept as vector and index, not as a pointer to the entry, because starting
    // another timer may reallocate the vector.
    RecordingTimer(std::vector<RecordingWidgetSet::Timer>& timers, std::size_t index)
        : timers_(&timers), index_(index) {}
    // The entry is only marked, not erased, so the indexes held by other timers stay right.
    ~RecordingTimer() override { (*timers_)[index_].running = false; }

private:
    std::vector<RecordingWidgetSet::Timer>* timers_;
    std::size_t index_;
};

} // namespace

void PrintTo(const Drawing& drawing, std::ostream* out) {
    // A null picture is what marks a drawing as a fill; the source box means nothing then.
    if (drawing.picture == nullptr) {
        *out << "fill ";
        game::PrintTo(drawing.at, out);
        *out << " with (" << int{drawing.colour.r} << ", " << int{drawing.colour.g} << ", "
             << int{drawing.colour.b} << ')';
        return;
    }
    const Size size = drawing.picture->size();
    *out << "copy part ";
    game::PrintTo(drawing.source, out);
    *out << " of a " << size.Width << " x " << size.Height << " picture (" << drawing.picture
         << ") to ";
    game::PrintTo(drawing.at, out);
}

void PrintTo(const ShowCall& call, std::ostream* out) {
    // Indexed by the value of the ShowState, so the order here must match the enumerators.
    static constexpr const char* kStates[] = {"normal", "minimized", "maximized"};
    *out << "show at ";
    game::PrintTo(call.restored, out);
    *out << ' ' << kStates[static_cast<int>(call.state)];
}

void PrintTo(const ContentScroll& scroll, std::ostream* out) {
    *out << "scroll by " << scroll.dx << ", " << scroll.dy;
}

void PrintTo(const ErrorBox& box, std::ostream* out) {
    *out << "error box \"" << box.caption << "\": \"" << box.message << "\" over " << box.owner;
}

void RecordingSurface::fill(const game::Box& rect, Colour colour) {
    drawings.push_back(filled(rect, colour));
}

void RecordingSurface::drawPicture(std::int32_t x, std::int32_t y, const NativePicture& picture,
                                   const game::Box& source) {
    drawings.push_back(copied(x, y, picture, source));
}

RecordingWindow::RecordingWindow(WindowEvents& events, RecordingWidgetSet& widgets)
    : events_(&events), widgets_(&widgets), room_(widgets.clientRoom),
      thickness_(widgets.barThickness) {
    widgets.windows_.push_back(this);
}

RecordingWindow::~RecordingWindow() {
    // The slot is nulled rather than erased: window() looks at the last slot, and so gives null
    // once the newest window is gone, not an older one.
    std::replace(widgets_->windows_.begin(), widgets_->windows_.end(), this,
                 static_cast<RecordingWindow*>(nullptr));
}

void RecordingWindow::show(const game::Box& restored, ShowState state) {
    shows.push_back({restored, state});
    visible_ = true;
}

// With a room of 1280 x 781 and bars 17 thick, both bars shown leave 1263 x 764. The vertical bar
// costs width, the horizontal one height.
Size RecordingWindow::clientSize() const {
    return {room_.Width - (bars_.vertical.shown ? thickness_.Width : 0),
            room_.Height - (bars_.horizontal.shown ? thickness_.Height : 0)};
}

// May be re-entered: if a bar appears, clientResized() can make the components ask again, and both
// requests are recorded. The nested call finds the size unchanged when it asks for the same bars,
// which ends the recursion. The positions are then checked against bars_, which holds the latest
// request, not against the argument.
void RecordingWindow::setScrollBars(const ScrollBars& bars) {
    barSettings.push_back(bars);
    const Size before = clientSize();
    bars_ = bars;
    // As on a real toolkit: the bars are laid out first, which resizes the client area...
    if (clientSize() != before) {
        ++clientResizes;
        events_->clientResized();
    }
    // ...then the ranges are set, which pull a position outside them back.
    moveBar(Orientation::horizontal, horizontal_);
    moveBar(Orientation::vertical, vertical_);
}

void RecordingWindow::scrollContent(std::int32_t dx, std::int32_t dy) {
    scrolls.push_back({dx, dy});
}

void RecordingWindow::invalidate(const game::Box& rect) {
    invalidated.push_back(rect);
}

void RecordingWindow::invalidateAll() {
    ++wholeInvalidations;
}

// Clears only the records; the bars, their positions, the room and the visibility stay as they
// are.
void RecordingWindow::clearRecords() {
    shows.clear();
    invalidated.clear();
    wholeInvalidations = 0;
    barSettings.clear();
    scrolls.clear();
    clientResizes = 0;
}

std::int32_t RecordingWindow::position(Orientation bar) const {
    return bar == Orientation::horizontal ? horizontal_ : vertical_;
}

void RecordingWindow::type(std::string_view keys) {
    for (const char Key : keys) {
        events_->characterTyped(Key);
    }
}

void RecordingWindow::scrollTo(Orientation bar, std::int32_t position) {
    moveBar(bar, position);
}

void RecordingWindow::moveBar(Orientation bar, std::int32_t position) {
    const ScrollBar& range = bar == Orientation::horizontal ? bars_.horizontal : bars_.vertical;
    std::int32_t& current = bar == Orientation::horizontal ? horizontal_ : vertical_;
    // With a maximum of 4, a position of 10 becomes 4 and one of -3 becomes 0. The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    const std::int32_t kept = std::clamp(position, 0, std::max(range.maximum, 0));
    // Only a change is reported.
    if (kept != current) {
        // Stored before the report, so a handler that asks for the position or sets the ranges
        // again meets the new value.
        current = kept;
        events_->scrolledTo(bar, kept);
    }
}

void RecordingWindow::moveFrame(const game::Box& outer) {
    events_->frameChanged(outer);
}

void RecordingWindow::resizeClient(Size room) {
    const Size before = clientSize();
    room_ = room;
    if (clientSize() != before) {
        ++clientResizes;
        events_->clientResized();
    }
}

void RecordingWindow::close() {
    events_->closed();
}

void RecordingWindow::changeSystemColours() {
    events_->systemColoursChanged();
}

// The drawings returned point to the pictures themselves, so compare or print them while those
// pictures still exist.
std::vector<Drawing> RecordingWindow::repaint(const std::vector<game::Box>& region) {
    RecordingSurface surface;
    events_->paint(region, surface);
    return surface.drawings;
}

RecordingWindow* RecordingWidgetSet::window() const {
    return windows_.empty() ? nullptr : windows_.back();
}

std::size_t RecordingWidgetSet::runningTimers() const {
    return static_cast<std::size_t>(
        std::count_if(timers.begin(), timers.end(), [](const Timer& t) { return t.running; }));
}

std::size_t RecordingWidgetSet::tickRunningTimers() {
    std::size_t ticked = 0;
    // A tick may stop timers or start new ones: only those running before it, and still running
    // when their turn comes, tick.
    const std::size_t count = timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (timers[i].running) {
            ++ticked;
            // Indexed afresh on each pass, since a timer started by a tick may move the vector's
            // storage.
            timers[i].client->timerTick();
        }
    }
    return ticked;
}

std::unique_ptr<NativeWindow> RecordingWidgetSet::createWindow(WindowEvents& events) {
    // Thrown before a window is constructed, so windows_ gains no slot for a refused one.
    if (windowsRefused) {
        throw std::runtime_error("the system made no window");
    }
    return std::make_unique<RecordingWindow>(events, *this);
}

std::unique_ptr<NativePicture> RecordingWidgetSet::makePicture(const sprites::Picture& picture) {
    // Noted before the hook runs, so the hook can count the picture being made, though that
    // picture does not exist yet.
    pictures.push_back({picture.width, picture.height});
    if (whenPictureMade) {
        whenPictureMade();
    }
    return std::make_unique<RecordingPicture>(picture);
}

std::unique_ptr<SystemTimer> RecordingWidgetSet::startTimer(std::int32_t periodMs,
                                                            TimerClient& client) {
    // With timersLeft at 2, two timers start and the third call returns null and counts as
    // refused. A negative value is never counted down, so it sets no limit.
    if (timersLeft == 0) {
        ++refusedTimers;
        return nullptr;
    }
    if (timersLeft > 0) {
        --timersLeft;
    }
    timers.push_back({periodMs, &client, true});
    return std::make_unique<RecordingTimer>(timers, timers.size() - 1);
}

void RecordingWidgetSet::showErrorBox(NativeWindow* owner, const std::string& caption,
                                      const std::string& message) {
    // Recorded first, so that whatever the hook does while the box is open can already see it.
    errorBoxes.push_back({owner, caption, message});
    if (whileErrorBoxOpen) {
        whileErrorBoxOpen();
    }
}

bool RecordingWidgetSet::runMessageLoop() {
    ++loopsRun;
    if (duringLoop) {
        duringLoop();
    }
    // True means the loop is over by the time of the return; false, that it goes on afterwards.
    return !loopGoesOn;
}

} // namespace components::testing
