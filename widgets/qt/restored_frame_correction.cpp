#include "restored_frame_correction.h"

#include <algorithm>

namespace widgets::qt {

void RestoredFrameCorrection::showingMaximized(const QSize& requestedClient) {
    awaitingMaximize_ = requestedClient;
}

std::optional<FrameRequest> RestoredFrameCorrection::observe(bool maximized, bool restored,
                                                             const QRect& frame,
                                                             const QRect& client,
                                                             std::chrono::milliseconds at) {
    if (awaitingMaximize_) {
        // Qt reports its own wish as maximized at once; only the window manager's new size
        // tells that the maximize has happened.
        if (maximized && client.size() != *awaitingMaximize_) {
            awaitingMaximize_.reset();
            still_.reset();
            return std::nullopt;
        }
        if (!restored) {
            still_.reset();
            return std::nullopt;
        }
        if (!still_ || still_->frame != frame || still_->client != client) {
            still_ = Still{frame, client, at};
        } else if (!maximizeAskedAgain_ && at - still_->since >= kMaximizeAgainAfter) {
            maximizeAskedAgain_ = true;
            FrameRequest request;
            request.maximize = true;
            return request;
        }
        return std::nullopt;
    }
    if (settled() || !restored) {
        still_.reset();
        return std::nullopt;
    }
    // Nothing is judged before the window has stood still for a moment: the window manager's
    // passing word is taken back by then, and the frame's margins have settled.
    const bool same = still_ && still_->frame == frame && still_->client == client;
    if (!same) {
        still_ = Still{frame, client, at};
    }
    const bool standingStill = same && at - still_->since >= kStillFor;
    // A match may be measured with the maximized margins, for a moment. Looking on after a
    // match would take the window manager's next maximize, which Qt reports a moment after the
    // new frame, for a restored frame gone wrong. Where the window manager keeps the place to
    // itself, the right size is all there is to reach.
    if (frame == stored_ || (!placesItself_ && frame.size() == stored_.size())) {
        if (standingStill) {
            settle();
        }
        return std::nullopt;
    }
    if (frame == client) {
        return std::nullopt; // the frame is not known yet
    }
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    // A frame window that the manager has not yet fitted to the restored client shows margins
    // of hundreds of pixels, where title bars, borders and shadows take tens.
    constexpr int kLargestMargin = 100;
    if (std::max({margins.left(), margins.top(), margins.right(), margins.bottom()}) >
            kLargestMargin ||
        std::min({margins.left(), margins.top(), margins.right(), margins.bottom()}) < 0) {
        return std::nullopt;
    }
    // Qt moves the frame with the margins it knew when asked, which may still be the maximized
    // ones, so a further request may be needed: it too waits until the window stands still.
    if (!standingStill) {
        return std::nullopt;
    }
    ++attempts_;
    FrameRequest request;
    const QSize clientSize(stored_.width() - (frame.width() - client.width()),
                           stored_.height() - (frame.height() - client.height()));
    if (client.size() != clientSize) {
        request.clientSize = clientSize;
    }
    if (placesItself_ && frame.topLeft() != stored_.topLeft()) {
        request.frameTopLeft = stored_.topLeft();
    }
    if (!request.clientSize && !request.frameTopLeft) {
        return std::nullopt;
    }
    still_.reset(); // the next request waits for the answer to this one
    return request;
}

} // namespace widgets::qt
