#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <optional>

namespace widgets::qt {

// A scroll bar's pixels for any thumb, put together from the style's own picture of the bar
// with one reference thumb: the arrows and the trough from it, the thumb's ends moved along,
// its middle stretched. This holds for styles that draw a thumb alike all along its length and
// a trough alike all along the groove; whoever builds one checks it against the style first.
class ThumbPicture {
public:
    // Along the bar: where a thumb begins and ends (both inclusive).
    struct Thumb {
        int start = 0;
        int end = 0;
        friend bool operator==(const Thumb&, const Thumb&) = default;
    };
    // Which end of the thumb stays at the groove's end for every thumb drawn with this picture.
    enum class Anchor { none, start, end };

    // `reference`: the bar drawn with `thumb`, the shortest the style draws, away from the
    // anchored end; `trough`: for Anchor::none, the bar drawn with a thumb elsewhere that does
    // not come near `thumb`. Empty if the reference is too short to show the thumb's middle.
    static std::optional<ThumbPicture> make(Qt::Orientation orientation, const QRect& groove,
                                            Anchor anchor, const QImage& reference, Thumb thumb,
                                            const QImage& trough, Thumb troughThumb);

    // How many lines across the bar drawing out repeats: a pattern that repeats every 2, 4 or 8
    // lines (a checked brush every 2) keeps its place where a bar grows by a multiple of it.
    static constexpr int kRepeat = 8;
    // `bar` drawn out to `length`, no shorter than it, by repeating its kRepeat lines from `at`
    // on: for a bar drawn alike all along from there past the added length (a trough, a thumb's
    // middle).
    static QImage drawnOut(Qt::Orientation orientation, const QImage& bar, int at, int length);

    // Whether `thumb` lies where this picture draws it: far enough from the groove's ends.
    bool covers(Thumb thumb) const;
    // Draws the parts of the bar inside `region` with `thumb`, which the picture covers.
    void draw(QPainter& painter, const QRegion& region, Thumb thumb) const;
    // The whole bar with `thumb`, for checking against the style.
    QImage compose(Thumb thumb) const;

private:
    ThumbPicture() = default;
    // A strip across the bar from one place along it to another (inclusive).
    QRect strip(int from, int to) const;

    Qt::Orientation orientation_ = Qt::Horizontal;
    int grooveStart_ = 0;
    int grooveEnd_ = 0;
    Anchor anchor_ = Anchor::none;
    Thumb reference_;
    QImage referenceImage_; // the bar with the reference thumb
    QImage base_;           // the trough and arrows where no thumb is drawn
    QImage middle_;         // the thumb's middle, all along the bar
};

} // namespace widgets::qt
