/*
 * Prepares images once from a sample drawing of a scroll bar and then assembles the bar for other
 * thumb positions by copying strips, without stretching at draw time. make() leaves three
 * bar-sized images in one pixel format: the reference, a base for the trough and arrows, and the
 * thumb's middle line repeated along the bar. draw() cuts the bar into strips taken from these,
 * and compose() runs the same path over the whole bar. draw() checks nothing itself, so covers()
 * has to hold for the thumb first. drawnOut() works on its own and uses none of this state.
 */
#include "thumb_picture.h"

#include <QRgb>

#include <algorithm>
#include <array>
#include <cstdint>

namespace widgets::qt {

namespace {

// How far a thumb's end reaches into its neighbourhood (its outline and the shade beside it),
// and so how far the trough next to it must lie from the groove's ends.
constexpr int kEdge = 2;

// A run of lines along the bar, both ends inclusive, so to = from - 1 means empty. The image is
// only borrowed from the ThumbPicture.
struct Piece {
    int from;
    int to;
    const QImage* image;
    int shift; // along the bar, from the target to the place in the image
};

} // namespace

std::optional<ThumbPicture> ThumbPicture::make(Qt::Orientation orientation, const QRect& groove,
                                               Anchor anchor, const QImage& reference, Thumb thumb,
                                               const QImage& trough, Thumb troughThumb) {
    ThumbPicture picture;
    picture.orientation_ = orientation;
    const bool horizontal = orientation == Qt::Horizontal;
    picture.grooveStart_ = horizontal ? groove.left() : groove.top();
    picture.grooveEnd_ = horizontal ? groove.right() : groove.bottom();
    picture.anchor_ = anchor;
    picture.reference_ = thumb;
    // The first line past the start's edge strip. It must also lie before the end's strip, so the
    // thumb needs at least 7 lines: 20 to 26 gives 23 and passes, 20 to 25 is refused.
    const int middle = thumb.start + kEdge + 1;
    if (middle > thumb.end - kEdge - 1 || reference.isNull()) {
        return std::nullopt;
    }
    // Set before strip() is used below, which takes the bar's size from this image.
    picture.referenceImage_ = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // With an anchor the base keeps the reference thumb. That never shows, because covers()
    // refuses shorter thumbs and draw() takes the base only beyond the thumb's free end.
    picture.base_ = picture.referenceImage_;
    if (anchor == Anchor::none) {
        // The trough under the reference thumb comes from the other picture.
        if (trough.size() != reference.size() || (troughThumb.end + kEdge >= thumb.start - kEdge &&
                                                  troughThumb.start - kEdge <= thumb.end + kEdge)) {
            // Both thumbs count with their edges: for a reference at 20 to 30, the other must end
            // by 15 or start at 35 or later, or its own pixels would be copied into the base.
            return std::nullopt;
        }
        const QImage other = trough.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRect under = picture.strip(thumb.start - kEdge, thumb.end + kEdge);
        QPainter painter(&picture.base_);
        // Replaces pixels, alpha included; blending would let the reference thumb show through a
        // translucent trough.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(under.topLeft(), other, under);
    }
    picture.middle_ = QImage(reference.size(), QImage::Format_ARGB32_Premultiplied);
    const QImage& from = picture.referenceImage_;
    // A horizontal bar repeats one pixel of each row across that row, a vertical one repeats row
    // `middle` in every row.
    for (int y = 0; y < from.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.middle_.scanLine(y));
        const auto* source =
            reinterpret_cast<const QRgb*>(from.constScanLine(horizontal ? y : middle));
        for (int x = 0; x < from.width(); ++x) {
            line[x] = source[horizontal ? middle : x];
        }
    }
    return picture;
}

QImage ThumbPicture::drawnOut(Qt::Orientation orientation, const QImage& bar, int at, int length) {
    const bool horizontal = orientation == Qt::Horizontal;
    const int drawn = horizontal ? bar.width() : bar.height();
    const int added = length - drawn;
    // Where each line of the longer bar comes from.
    auto source = [&](int line) {
        if (line < at) {
            return line;
        }
        if (line < at + added) {
            return at + (line - at) % kRepeat;
        }
        return line - added;
    };
    const QImage from = bar.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(horizontal ? QSize(length, bar.height()) : QSize(bar.width(), length),
               QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (!horizontal) {
            std::copy_n(reinterpret_cast<const QRgb*>(from.constScanLine(source(y))), out.width(),
                        line);
            continue;
        }
        const auto* sourceLine = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            line[x] = sourceLine[source(x)];
        }
    }
    return out;
}

QRect ThumbPicture::strip(int from, int to) const {
    const QSize size = referenceImage_.size();
    if (orientation_ == Qt::Horizontal) {
        return QRect(QPoint(from, 0), QPoint(to, size.height() - 1));
    }
    return QRect(QPoint(0, from), QPoint(size.width() - 1, to));
}

// A thumb shorter than the reference is refused. The doubled edge leaves room for the edge strip
// and some plain trough beside it: with a groove from 16 to 183, a free start must be at least 21
// and a free end at most 178.
bool ThumbPicture::covers(Thumb thumb) const {
    if (thumb.end - thumb.start < reference_.end - reference_.start) {
        return false;
    }
    const bool startFree = thumb.start - 2 * kEdge > grooveStart_;
    const bool endFree = thumb.end + 2 * kEdge < grooveEnd_;
    switch (anchor_) {
    case Anchor::start:
        return thumb.start == reference_.start && endFree;
    case Anchor::end:
        return thumb.end == reference_.end && startFree;
    case Anchor::none:
        return startFree && endFree;
    }
    return false;
}

void ThumbPicture::draw(QPainter& painter, const QRegion& region, Thumb thumb) const {
    const int length = orientation_ == Qt::Horizontal ? base_.width() : base_.height();
    const int startShift = reference_.start - thumb.start;
    const int endShift = reference_.end - thumb.end;
    // The pieces meet without gap or overlap. A thumb at 50 to 60 gives 0 to 47, 48 to 52, 53 to
    // 57, 58 to 62, and 63 to the bar's end.
    std::array<Piece, 5> pieces{{
        {0, thumb.start - kEdge - 1, &base_, 0},
        {thumb.start - kEdge, thumb.start + kEdge, &referenceImage_, startShift},
        {thumb.start + kEdge + 1, thumb.end - kEdge - 1, &middle_, 0},
        {thumb.end - kEdge, thumb.end + kEdge, &referenceImage_, endShift},
        {thumb.end + kEdge + 1, length - 1, &base_, 0},
    }};
    // An anchored end stays where the reference has it, arrows and all.
    if (anchor_ == Anchor::start) {
        pieces[0] = {0, thumb.start + kEdge, &referenceImage_, 0};
        // Emptied, since the piece before it now includes this edge; the loop below skips it.
        pieces[1].to = pieces[1].from - 1;
    } else if (anchor_ == Anchor::end) {
        pieces[4] = {thumb.end - kEdge, length - 1, &referenceImage_, 0};
        pieces[3].to = pieces[3].from - 1;
    }
    const bool horizontal = orientation_ == Qt::Horizontal;
    for (const Piece& piece : pieces) {
        if (piece.to < piece.from) {
            continue;
        }
        const QRect target = strip(piece.from, piece.to);
        const QPoint shift = horizontal ? QPoint(piece.shift, 0) : QPoint(0, piece.shift);
        for (const QRect& rect : region) {
            const QRect part = target & rect;
            if (!part.isEmpty()) {
                painter.drawImage(part.topLeft(), *piece.image, part.translated(shift));
            }
        }
    }
}

QImage ThumbPicture::compose(Thumb thumb) const {
    QImage whole(base_.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    draw(painter, QRegion(whole.rect()), thumb);
    painter.end();
    return whole;
}

} // namespace widgets::qt
