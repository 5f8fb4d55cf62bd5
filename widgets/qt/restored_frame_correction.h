#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <optional>

namespace widgets::qt {

// What the window asks for so that its restored outer frame lands on the stored rectangle.
struct FrameRequest {
    std::optional<QSize> clientSize;
    std::optional<QPoint> frameTopLeft;
    bool maximize = false; // ask the window manager to maximize the window
    bool operator==(const FrameRequest&) const = default;
};

// The restored window's outer size depends on the window manager's frame, which is known only
// once the window has been restored: the client is resized (and the frame moved) then, during
// the first restore. Until the window manager has maximized the window that asked to start
// maximized, a restored state is not the player's doing but the manager's first word about a
// window it has just taken on (mutter says "not maximized" before it maximizes, metacity at
// times after it): a request then would reach it after its maximize and undo it. So nothing is
// asked until the window has stood still, restored, for a moment: the manager's passing word is
// taken back at once, and the frame's margins, measured against a frame window that the
// manager may resize after the client, have settled by then. mutter 48 ignores the maximized
// state asked for before the window is shown: a window left restored for a while asks once
// more.
class RestoredFrameCorrection {
public:
    explicit RestoredFrameCorrection(const QRect& stored, bool placesItself = true)
        : stored_(stored), placesItself_(placesItself) {}

    // The window is about to be shown maximized with this client size.
    void showingMaximized(const QSize& requestedClient);
    // The window's state and rectangles as Qt reports them at a time (on a steady clock); what
    // to ask for, if anything.
    std::optional<FrameRequest> observe(bool maximized, bool restored, const QRect& frame,
                                        const QRect& client, std::chrono::milliseconds at);
    // The correction is settled: no further request is made.
    void settle() { attempts_ = kAttempts; }
    bool settled() const { return attempts_ >= kAttempts; }
    // Whether anything has been asked for since the window was shown.
    bool asked() const { return attempts_ > 0; }

private:
    static constexpr int kAttempts = 6;
    // Longer than a window manager takes to take back its passing word, shorter than a player
    // would notice.
    static constexpr std::chrono::milliseconds kStillFor{40};
    // How long a window that asked to start maximized may stand restored before it asks again.
    static constexpr std::chrono::milliseconds kMaximizeAgainAfter{250};

    QRect stored_;
    bool placesItself_;
    std::optional<QSize> awaitingMaximize_; // the client size asked for at the maximized start
    bool maximizeAskedAgain_ = false;
    // The frame and client seen last, restored, and since when.
    struct Still {
        QRect frame;
        QRect client;
        std::chrono::milliseconds since;
    };
    std::optional<Still> still_;
    int attempts_ = 0;
};

} // namespace widgets::qt
