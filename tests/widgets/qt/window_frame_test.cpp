#include "test_application.h"

#include "widgets/qt/restored_frame_correction.h"
#include "widgets/qt/window_frame.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace widgets::qt {
namespace {

const QRect kStored(197, 117, 696, 480);

using std::chrono::milliseconds;

// One report of Qt about the window: its state and its rectangles, and how long after the
// report before it (the frame checks look every 50 ms).
struct Seen {
    bool maximized;
    bool restored;
    QRect frame;
    QRect client;
    milliseconds after{50};
};

// A correction and the clock it is watched by.
class Watched {
public:
    explicit Watched(bool placesItself = true) : correction(kStored, placesItself) {}

    std::optional<FrameRequest> look(const Seen& s) {
        at_ += s.after;
        return correction.observe(s.maximized, s.restored, s.frame, s.client, at_);
    }
    std::vector<std::optional<FrameRequest>> replay(const std::vector<Seen>& reports) {
        std::vector<std::optional<FrameRequest>> requests;
        for (const Seen& s : reports) {
            requests.push_back(look(s));
        }
        return requests;
    }

    RestoredFrameCorrection correction;

private:
    milliseconds at_{0};
};

// Guards the maximized start. Having taken the window on, mutter says "not maximized" (with its
// 37-pixel title bar known) before it maximizes; metacity says so at times after it has sized
// the client for its maximize, and takes it back a moment later. A request then reached the
// manager after its maximize and undid it, so the game started restored in some starts. The
// player's restore after that is corrected once the window stands still: the client shrinks by
// the title bar.
TEST(RestoredFrameCorrection, WaitsForTheWindowManagersMaximizeAtTheStart) {
    const struct {
        const char* what;
        std::vector<Seen> start;
    } cases[] = {
        {"mutter",
         {
             {true, false, {197, 117, 696, 480}, {197, 117, 696, 480}},
             {true, false, {197, 117, 696, 517}, {197, 154, 696, 480}},
             {false, true, {197, 117, 696, 517}, {197, 154, 696, 480}},
             {false, true, {197, 117, 696, 517}, {197, 154, 696, 480}},
             {true, false, {197, 117, 696, 517}, {197, 154, 696, 480}},
             {true, false, {0, 0, 1280, 800}, {0, 37, 1280, 763}},
         }},
        {"metacity",
         {
             {true, false, {197, 117, 696, 480}, {197, 117, 696, 480}},
             {true, false, {197, 80, 1280, 800}, {197, 117, 1280, 763}},
             {true, false, {0, 0, 1280, 800}, {0, 37, 1280, 763}},
             {false, true, {0, 0, 1280, 800}, {0, 37, 1280, 763}},
             {false, true, {0, 0, 1280, 800}, {0, 37, 1280, 763}, milliseconds(5)},
             {true, false, {0, 0, 1280, 800}, {0, 37, 1280, 763}, milliseconds(5)},
             {true, false, {0, 0, 1280, 800}, {0, 37, 1280, 763}},
         }},
    };
    for (const auto& c : cases) {
        Watched watched;
        watched.correction.showingMaximized({696, 480});
        const auto requests = watched.replay(c.start);
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_FALSE(requests[i]) << c.what << ": report " << i << " asked for a new frame";
        }
        const auto restore = watched.replay({
            {false, true, {0, 0, 1280, 800}, {0, 37, 1280, 763}},
            {false, true, {197, 117, 696, 517}, {197, 154, 696, 480}},
            {false, true, {197, 117, 696, 517}, {197, 154, 696, 480}},
        });
        EXPECT_FALSE(restore[0]) << c.what;
        EXPECT_FALSE(restore[1]) << c.what;
        EXPECT_EQ(restore[2], (FrameRequest{QSize(696, 443), std::nullopt})) << c.what;
    }
}

// Guards the maximized start under mutter 48, which ignores the maximized state asked for before
// the window is shown: the game started restored every time. Left restored for a quarter of a
// second, the window asks once more, and only once.
TEST(RestoredFrameCorrection, AsksAgainToMaximizeWhereTheFirstAskWasIgnored) {
    Watched watched;
    watched.correction.showingMaximized({696, 480});
    EXPECT_FALSE(watched.look({true, false, {197, 117, 696, 480}, {197, 117, 696, 480}}));
    const Seen restored{false, true, {197, 117, 696, 519}, {197, 156, 696, 480}};
    std::vector<std::optional<FrameRequest>> requests;
    for (int i = 0; i < 10; ++i) {
        requests.push_back(watched.look(restored));
    }
    FrameRequest maximize;
    maximize.maximize = true;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Seen first at 100 ms, so standing still from 350 ms on.
        EXPECT_EQ(requests[i], i == 5 ? std::optional(maximize) : std::nullopt) << "report " << i;
    }
    EXPECT_FALSE(watched.look({true, false, {0, 0, 1280, 800}, {0, 39, 1280, 761}}));
    EXPECT_FALSE(watched.look({true, false, {0, 0, 1280, 800}, {0, 39, 1280, 761}}));
}

// Guards the first restore under openbox (frame 1, 20, 1, 5): the client is resized to keep the
// outer size, and moved back when the window manager placed the frame elsewhere; a frame that
// is right asks for nothing, and neither does a window whose frame is not known yet. Each is
// seen twice, 50 ms apart; a second look sooner than 40 ms asks for nothing yet.
TEST(RestoredFrameCorrection, ResizesAndMovesOnlyWhatIsWrong) {
    struct Case {
        const char* what;
        QRect frame;
        QRect client;
        std::optional<FrameRequest> request;
    };
    const Case cases[] = {
        {"client at the stored size",
         {196, 97, 698, 505},
         {197, 117, 696, 480},
         FrameRequest{QSize(694, 455), QPoint(197, 117)}},
        {"right size, placed elsewhere",
         {200, 120, 696, 480},
         {201, 140, 694, 455},
         FrameRequest{std::nullopt, QPoint(197, 117)}},
        {"right already", kStored, {198, 137, 694, 455}, std::nullopt},
        {"no frame known yet", {197, 117, 696, 480}, {197, 117, 696, 480}, std::nullopt},
    };
    for (const Case& c : cases) {
        Watched watched;
        EXPECT_FALSE(watched.look({false, true, c.frame, c.client})) << c.what;
        EXPECT_FALSE(watched.look({false, true, c.frame, c.client, milliseconds(30)})) << c.what;
        EXPECT_EQ(watched.look({false, true, c.frame, c.client, milliseconds(10)}), c.request)
            << c.what;
    }
}

// Guards the restore as three window managers answered it (recorded from Qt's reports). Qt
// moves the frame with the margins it knew when asked: under openbox those were still the
// maximized ones (0, 19, 0, 0), the frame landed at 196, 116, and settling on the right size
// alone left it there. weston resizes its frame window (38, 59, 38, 38 with shadows) only after
// the client: measured in between, the margins looked twice as wide, and a second resize shrank
// the client to 544 x 286; measured against the frame window still maximized, they asked for a
// client 48 pixels wide. A further request waits until the window has stood still.
TEST(RestoredFrameCorrection, AsksAgainOnlyOnceTheWindowStandsStill) {
    const std::optional<FrameRequest> none;
    const FrameRequest moveBack{std::nullopt, QPoint(197, 117)};
    struct Step {
        Seen seen;
        std::optional<FrameRequest> request;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"openbox, margins known at the restore, the move made with the old ones",
         {
             {{false, true, {-1, -1, 1282, 806}, {0, 19, 1280, 781}}, none},
             {{false, true, {-1, -1, 1282, 806}, {0, 19, 1280, 781}},
              FrameRequest{QSize(694, 455), QPoint(197, 117)}},
             {{false, true, {-1, -1, 696, 480}, {0, 19, 694, 455}}, none},
             {{false, true, {196, 116, 696, 480}, {197, 136, 694, 455}}, none},
             {{false, true, {196, 116, 696, 480}, {197, 136, 694, 455}}, moveBack},
             {{false, true, kStored, {198, 137, 694, 455}}, none},
             {{false, true, kStored, {198, 137, 694, 455}}, none},
         }},
        {"openbox, the maximized margins at the restore, a right frame for a moment",
         {
             {{false, true, {0, 0, 1280, 800}, {0, 19, 1280, 781}}, none},
             {{false, true, {0, 0, 1280, 800}, {0, 19, 1280, 781}},
              FrameRequest{QSize(696, 461), QPoint(197, 117)}},
             {{false, true, {0, 0, 696, 480}, {0, 19, 696, 461}}, none},
             {{false, true, kStored, {197, 136, 696, 461}}, none},
             {{false, true, {196, 116, 698, 486}, {197, 136, 696, 461}}, none},
             {{false, true, {196, 116, 698, 486}, {197, 136, 696, 461}},
              FrameRequest{QSize(694, 455), QPoint(197, 117)}},
             {{false, true, {196, 116, 696, 480}, {197, 136, 694, 455}}, none},
             {{false, true, kStored, {198, 137, 694, 455}}, none},
             {{false, true, kStored, {198, 137, 694, 455}}, none},
         }},
        {"weston, which places the window itself",
         {
             {{false, true, {-32, 0, 1344, 832}, {421, 114, 696, 480}}, none},
             {{false, true, {-32, 0, 1344, 832}, {421, 114, 696, 480}}, none},
             {{false, true, {383, 55, 772, 577}, {421, 114, 696, 480}}, none},
             {{false, true, {383, 55, 772, 577}, {421, 114, 696, 480}},
              FrameRequest{QSize(620, 383), QPoint(197, 117)}},
             {{false, true, {383, 55, 772, 577}, {421, 114, 620, 383}}, none},
             {{false, true, {383, 55, 772, 577}, {421, 114, 620, 383}}, none},
             {{false, true, {383, 55, 696, 480}, {421, 114, 620, 383}}, none},
             {{false, true, {383, 55, 696, 480}, {421, 114, 620, 383}}, moveBack},
         }},
    };
    for (const auto& c : cases) {
        Watched watched;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(watched.look(c.steps[i].seen), c.steps[i].request)
                << c.what << ", report " << i;
        }
    }
}

// Guards the per-platform rule and the end of the correction: where the compositor keeps the
// window's place (Wayland) only the size is asked for; after a few tries the correction stops
// and leaves the player's own changes alone.
TEST(RestoredFrameCorrection, AsksNoPlaceOnWaylandAndStopsWhenSettled) {
    Watched wayland(false);
    const Seen onWayland{false, true, {-3, -30, 702, 513}, {0, 0, 696, 480}};
    EXPECT_FALSE(wayland.look(onWayland));
    EXPECT_EQ(wayland.look(onWayland), (FrameRequest{QSize(690, 447), std::nullopt}));

    Watched x11;
    x11.correction.settle();
    const Seen moved{false, true, {300, 300, 698, 505}, {301, 320, 696, 480}};
    EXPECT_FALSE(x11.look(moved));
    EXPECT_FALSE(x11.look(moved));
}

// Guards maximizing again after a restore under IceWM: the new frame comes a moment before Qt
// reports the maximized state, and a correction still looking then unmaximized the window. A
// right frame that stands still settles the correction.
TEST(RestoredFrameCorrection, ARightFrameStandingStillSettlesIt) {
    Watched watched;
    const auto requests = watched.replay({
        {false, true, kStored, {201, 140, 688, 453}},
        {false, true, kStored, {201, 140, 688, 453}},
        {false, true, {-5, -5, 1290, 789}, {-1, 18, 1282, 766}},
        {false, true, {-5, -5, 1290, 789}, {-1, 18, 1282, 766}},
    });
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_FALSE(requests[i]) << "report " << i << " asked for a new frame";
    }
}

// Guards the window's place as the game reads it on a real (offscreen) window: it follows a
// move, and where the compositor keeps the place to itself Left and Top read 0 in every state.
TEST(WindowFrame, FollowsTheWindowAndReadsZeroWhereThePlaceIsKept) {
    for (const FramePlacement placement :
         {FramePlacement::onScreen, FramePlacement::keptByCompositor}) {
        QWidget widget;
        std::vector<game::Box> reported;
        WindowFrame frame(widget, placement,
                          [&reported](const game::Box& outer) { reported.push_back(outer); });
        frame.placeBeforeShow({197, 117, 696, 480}, false);
        const bool onScreen = placement == FramePlacement::onScreen;
        const game::Box placed{onScreen ? 197 : 0, onScreen ? 117 : 0, 696, 480};
        EXPECT_EQ(frame.current(), placed);
        EXPECT_EQ(reported, std::vector<game::Box>{placed});
        widget.show();
        frame.windowEvent(QEvent::Show);
        widget.move(40, 30);
        frame.windowEvent(QEvent::Move);
        EXPECT_EQ(frame.current().Left, onScreen ? 40 : 0);
        EXPECT_EQ(frame.current().Top, onScreen ? 30 : 0);
        EXPECT_GE(frame.current().Width, 696);
        EXPECT_EQ(reported.back(), frame.current());
    }
}

// Guards the game's view of Top in every state (offscreen): a maximized window reports its
// maximized frame; a minimized one keeps the rectangle from before.
TEST(WindowFrame, KeepsTheRectangleWhileMinimized) {
    QWidget widget;
    WindowFrame frame(widget, FramePlacement::onScreen);
    frame.placeBeforeShow({197, 117, 696, 480}, true);
    widget.showMaximized();
    QApplication::processEvents();
    frame.windowEvent(QEvent::Resize);
    const game::Box maximized = frame.current();
    EXPECT_EQ(maximized.Left, 0);
    EXPECT_GT(maximized.Width, 696);
    widget.showMinimized();
    QApplication::processEvents();
    frame.windowEvent(QEvent::WindowStateChange);
    EXPECT_EQ(frame.current(), maximized);
}

} // namespace
} // namespace widgets::qt
