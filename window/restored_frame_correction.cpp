#include "restored_frame_correction.h"

#include <algorithm>

namespace window {

void RestoredFrameCorrection::showingMaximized(const QSize& requestedClient) {
    awaitingMaximize_ = requestedClient;
}

std::optional<FrameRequest> RestoredFrameCorrection::observe(bool maximized, bool restored,
                                                             const QRect& frame,
                                                             const QRect& client) {
    if (awaitingMaximize_) {
        // Qt reports its own wish as maximized at once; only the window manager's new size
        // tells that the maximize has happened.
        if (maximized && client.size() != *awaitingMaximize_) {
            awaitingMaximize_.reset();
        }
        return std::nullopt;
    }
    if (settled() || !restored) {
        lastSeen_.reset();
        return std::nullopt;
    }
    // A match may still be measured with the maximized margins: only a second one in a row
    // settles it. Looking on after that would take the window manager's next maximize, which Qt
    // reports a moment after the new frame, for a restored frame gone wrong. Where the window
    // manager keeps the place to itself, the right size is all there is to reach.
    if (frame == stored_ || (!placesItself_ && frame.size() == stored_.size())) {
        if (++matches_ >= 2) {
            settle();
        }
        return std::nullopt;
    }
    matches_ = 0;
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
        lastSeen_.reset();
        return std::nullopt;
    }
    // The first measurement is acted on at once, before the window manager moves on. Qt moves
    // the frame with the margins it knew when asked, which may still be the maximized ones, so
    // a further request may be needed; but the window manager answers a request in steps (the
    // client first, its frame after), so it waits until the window has stood still between
    // two looks.
    const bool standingStill = lastSeen_ == std::pair(frame, client);
    lastSeen_ = std::pair(frame, client);
    if (attempts_ > 0 && !standingStill) {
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
    lastSeen_.reset(); // the next request waits for the answer to this one
    return request;
}

} // namespace window
